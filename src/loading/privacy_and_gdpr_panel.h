#pragma once
// A privacy-and-consent panel a scene can carry: shows and hides itself, stores a new consent
// answer and opens the privacy page. Its operations are bound to the panel's buttons.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class PrivacyAndGdprPanel : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> PrivacyAndGdprPanelObj;

  void OpenPrivacyPanel();
  void ClosePrivacyPanel();
  void RelevantOrIrrelevantAds(std::string relevantorirrelevant);
  void OpenPrivacyPolicy();
};
