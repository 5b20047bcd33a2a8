/*
 * Takes the pop-up from hidden to shown to dismissed. Start hides the background and holder and
 * begins polling CPManager; once a picture is ready, its link and image are copied in, and the
 * pop-up opens itself or waits for OpenPopUpAd. Opening reaches AllowClosing directly or by way of
 * the countdown, and until then OnAdClose does nothing.
 */
#include "crosspromo/cp_popup_ad.h"

#include <utility>

#include <charconv>

#include "crosspromo/cp_manager.h"
#include "platform/engine/engine.h"
#include "platform/os/os_services.h"
#include "platform/render/base/image.h"

namespace {

void Show(const platform::Ref<platform::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Shortest form that reads back as the same float: 3, 2.5, 0.5.
std::string PlainNumber(float value) {
  // 32 characters are ample for the shortest form of any float, so the error result is not
  // examined. to_chars writes no terminator, hence the explicit end.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

void CPPopUpAd::Start() {
  if (BgImage) BgImage->SetEnabled(false);
  Show(AdHolder, false);
  // The flags are settled before the wait starts, so an already-ready manager sees them.
  if (IsNotCloseAbleAd) IsWaitForCountDownToCloseAd = false;
  Show(CloseBtn, !IsNotCloseAbleAd);
  StartRoutine(CheckForPopUpAdCo());
}

platform::Routine CPPopUpAd::CheckForPopUpAdCo() {
  platform::WaitUntil ready{[] {
    CPManager* manager = CPManager::Instance();
    return manager && manager->IsPopUpAdReady();
  }};
  co_await ready;
  CPManager* manager = CPManager::Instance();
  // Ready but without a picture: a later picture failed to decode. Stay hidden.
  if (!manager->GetPopUpAdImage()) co_return;
  AdStoreLink = manager->GetPopUpAdStoreLink();
  if (AdImage) {
    AdImage->sprite = "CPPopUpAd:" + Object().Path();
    platform::Images(GetEngine()).Put(AdImage->sprite, *manager->GetPopUpAdImage());
  }
  if (!IsWaitForCountDownToCloseAd) OpenPopUpAd();
  IsAdLoaded = true;
}

void CPPopUpAd::OpenPopUpAd() {
  if (IsWaitForCountDownToCloseAd) StartRoutine(CountDownCo());
  else AllowClosing();
  if (!IsNotCloseAbleAd && BgImage) BgImage->SetEnabled(true);
  Show(AdHolder, true);
}

platform::Routine CPPopUpAd::CountDownCo() {
  Show(CloseIcon, false);
  if (CountDownText) CountDownText->Object().SetActive(true);
  // Starting from 3, the text shows 3, 2, 1 for a second each. A start of 2.5 shows 2.5, 1.5, 0.5
  // and also takes three seconds; zero or less allows closing at once.
  while (CountDownTime > 0.0f) {
    if (CountDownText) CountDownText->text = PlainNumber(CountDownTime);
    CountDownTime -= 1.0f;
    co_await platform::WaitRealSeconds{1.0};
  }
  AllowClosing();
}

void CPPopUpAd::AllowClosing() {
  IsClickableNow = true;
  Show(CloseIcon, true);
  if (CountDownText) CountDownText->Object().SetActive(false);
}

void CPPopUpAd::Dismiss() {
  if (BgImage) BgImage->SetEnabled(false);
  Show(AdHolder, false);
  if (CPManager* manager = CPManager::Instance()) manager->LoadPopUpAd();
}

void CPPopUpAd::OnAdClick() {
  Dismiss();
  // Dismiss has already had the manager pick again, which can change its link, so the address
  // comes from the copy taken together with the picture shown.
  platform::OsServices::Of(GetEngine()).OpenUrl(AdStoreLink);
  Object().SetActive(false);
}

void CPPopUpAd::OnAdClose() {
  if (!IsClickableNow) return;
  Dismiss();
  Object().SetActive(false);
}
