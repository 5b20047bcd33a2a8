#pragma once
// CPPopUpAd: the full-screen cross-promotion pop-up of the menu. It waits until the manager
// has a pop-up picture, then opens at once or when the menu asks, optionally holding the close
// button back behind a real-time countdown. A click on the picture opens the store page; click
// or close asks the manager for the next pick, and the pop-up is gone for this scene.
//
// Variants: closable and opening by itself (both flags false); closable after the countdown
// and opened by the menu (IsWaitForCountDownToCloseAd); not closable, opening by itself, no
// close button or background (IsNotCloseAbleAd, which forces the other flag off).
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/ui/widgets.h"

class CPPopUpAd : public platform::Component {
 public:
  platform::Ref<platform::UiImage> BgImage;
  platform::Ref<platform::SceneObject> AdHolder;
  platform::Ref<platform::UiImage> AdImage;
  std::string AdStoreLink;
  bool IsNotCloseAbleAd = false;
  bool IsWaitForCountDownToCloseAd = false;
  platform::Ref<platform::SceneObject> CloseBtn;
  float CountDownTime = 3.0f;
  platform::Ref<platform::SceneObject> CloseIcon;
  platform::Ref<platform::UiText> CountDownText;
  bool IsClickableNow = false;
  bool IsAdLoaded = false;

  void Start() override;
  void OpenPopUpAd();
  void OnAdClick();
  void OnAdClose();

 private:
  platform::Routine CheckForPopUpAdCo();
  platform::Routine CountDownCo();
  void AllowClosing();
  void Dismiss();
};
