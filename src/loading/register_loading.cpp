/*
 * Makes the two loading components known to the registry by name, pairing each field and method
 * name with its member pointer.
 */
#include "loading/register_loading.h"

#include "loading/loading_game.h"
#include "loading/privacy_and_gdpr_panel.h"
#include "platform/engine/component_registry.h"
#include "platform/ui/widgets.h"

void RegisterLoadingComponents(platform::ComponentRegistry& registry) {
  // The quoted names are separate from the C++ identifiers: renaming a member does not change the
  // name it is registered under.
  registry.Register<LoadingGame>("LoadingGame")
      .Field("GdprPanel", &LoadingGame::GdprPanel)
      .Field("PrivacyLink", &LoadingGame::PrivacyLink)
      .Field("loadingFillBar", &LoadingGame::loadingFillBar)
      .Field("BaseBar", &LoadingGame::BaseBar)
      .Method("RelevantOrIrrelevantAds", &LoadingGame::RelevantOrIrrelevantAds)
      .Method("OpenPrivacyPolicy", &LoadingGame::OpenPrivacyPolicy);
  // Two method names repeat those of LoadingGame, but each is registered under its own class.
  registry.Register<PrivacyAndGdprPanel>("PrivacyAndGdprPanel")
      .Field("PrivacyAndGdprPanelObj", &PrivacyAndGdprPanel::PrivacyAndGdprPanelObj)
      .Method("OpenPrivacyPanel", &PrivacyAndGdprPanel::OpenPrivacyPanel)
      .Method("ClosePrivacyPanel", &PrivacyAndGdprPanel::ClosePrivacyPanel)
      .Method("RelevantOrIrrelevantAds", &PrivacyAndGdprPanel::RelevantOrIrrelevantAds)
      .Method("OpenPrivacyPolicy", &PrivacyAndGdprPanel::OpenPrivacyPolicy);
}
