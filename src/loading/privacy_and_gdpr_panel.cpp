/*
 * Button handlers for a panel that can be opened again after the first run. A new answer takes the
 * same StoreConsentAnswer path as the loading scene's panel.
 */
#include "loading/privacy_and_gdpr_panel.h"

#include "core/preference_keys.h"
#include "loading/consent.h"
#include "platform/engine/engine.h"
#include "platform/os/os_services.h"
#include "sound/sound_manager.h"

namespace {
void Click() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}
}  // namespace

void PrivacyAndGdprPanel::OpenPrivacyPanel() { PrivacyAndGdprPanelObj->SetActive(true); }

void PrivacyAndGdprPanel::ClosePrivacyPanel() {
  PrivacyAndGdprPanelObj->SetActive(false);
  Click();
}

void PrivacyAndGdprPanel::RelevantOrIrrelevantAds(std::string relevantorirrelevant) {
  Click();
  StoreConsentAnswer(Prefs(), relevantorirrelevant);
  ClosePrivacyPanel();
}

void PrivacyAndGdprPanel::OpenPrivacyPolicy() {
  // Reads the stored address, not a field of its own; LoadingGame::Awake writes it when the key is
  // absent.
  platform::OsServices::Of(GetEngine()).OpenUrl(pref_keys::Read(Prefs(), pref_keys::kPrivacyLink));
  Click();
}
