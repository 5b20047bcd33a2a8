#pragma once
// LoadingGame: the entry scene's controller. Asks the first-run consent question, stores the
// consent defaults, fills the loading bar, shows the banner and, on every pass but the first
// after start-up, an interstitial, then loads "MainMenu".
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace platform {
class SceneObject;
class UiImage;
}  // namespace platform

class LoadingGame : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> GdprPanel;
  // The privacy page; empty takes the build setting "privacyPolicyUrl".
  std::string PrivacyLink;
  platform::Ref<platform::UiImage> loadingFillBar;
  platform::Ref<platform::SceneObject> BaseBar;

  void Awake() override;

  void RelevantOrIrrelevantAds(std::string relevantorirrelevant);
  void OpenPrivacyPolicy();

 private:
  platform::Routine LoadingMain();
  void StartLoading();
  const std::string& PrivacyAddress();
};
