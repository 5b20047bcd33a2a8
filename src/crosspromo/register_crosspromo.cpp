/*
 * Binds the cross-promotion component classes to string names in the registry, pairing chosen
 * members with strings so that scene data can set fields and reach methods by name. It keeps no
 * state of its own and creates no components.
 */
#include "crosspromo/register_crosspromo.h"

#include "crosspromo/cp_icon_ad.h"
#include "crosspromo/cp_manager.h"
#include "crosspromo/cp_popup_ad.h"
#include "platform/engine/component_registry.h"

void RegisterCrossPromoComponents(platform::ComponentRegistry& registry) {
  // The feed addresses are fixed; the manager sets them itself, so a scene gives no fields.
  registry.Register<CPManager>("CPManager");

  registry.Register<CPIconAd>("CPIconAd")
      .Field("MyAdBtn", &CPIconAd::MyAdBtn)
      .Method("OnAdClick", &CPIconAd::OnAdClick);

  // Each string is the key that scene data uses, apart from the C++ name beside it: renaming the
  // member is harmless, while changing the string breaks scenes that still hold the old one.
  registry.Register<CPPopUpAd>("CPPopUpAd")
      .Field("BgImage", &CPPopUpAd::BgImage)
      .Field("AdHolder", &CPPopUpAd::AdHolder)
      .Field("AdImage", &CPPopUpAd::AdImage)
      .Field("IsNotCloseAbleAd", &CPPopUpAd::IsNotCloseAbleAd)
      .Field("IsWaitForCountDownToCloseAd", &CPPopUpAd::IsWaitForCountDownToCloseAd)
      .Field("CloseBtn", &CPPopUpAd::CloseBtn)
      .Field("CountDownTime", &CPPopUpAd::CountDownTime)
      .Field("CloseIcon", &CPPopUpAd::CloseIcon)
      .Field("CountDownText", &CPPopUpAd::CountDownText)
      .Method("OpenPopUpAd", &CPPopUpAd::OpenPopUpAd)
      .Method("OnAdClick", &CPPopUpAd::OnAdClick)
      .Method("OnAdClose", &CPPopUpAd::OnAdClose);
}
