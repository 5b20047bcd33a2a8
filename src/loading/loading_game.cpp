/*
 * Runs the entry scene as one path. Awake fills in missing preferences, then either starts the
 * loading routine at once or leaves the consent panel up, in which case the answer handler starts
 * it. The routine fills the bar, shows the ads, resets the sound and loads the menu.
 */
#include "loading/loading_game.h"

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "loading/consent.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/os/os_services.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace {
constexpr float kFillStep = 0.02f;
constexpr double kFillWait = 0.1;  // real seconds per step: about 5 s from empty
constexpr float kMenuMusicVolume = 0.3f;
}  // namespace

void LoadingGame::Awake() {
  // A level may have left the game paused.
  Time().SetTimeScale(1.0f);

  auto& prefs = Prefs();
  using pref_keys::kGdpr, pref_keys::kOneTime, pref_keys::kPrivacyLink;
  // Each default is written only when its key is absent, so a stored answer survives later
  // launches.
  if (!pref_keys::Has(prefs, kGdpr)) pref_keys::Write(prefs, kGdpr, pref_keys::kShowRelevant);
  if (!pref_keys::Has(prefs, kOneTime)) pref_keys::Write(prefs, kOneTime, 0);
  if (!pref_keys::Has(prefs, kPrivacyLink)) pref_keys::Write(prefs, kPrivacyLink, PrivacyAddress());

  if (pref_keys::Read(prefs, kOneTime) != 0) {
    GdprPanel->SetActive(false);
    StartLoading();
  } else {
    // The question is offered once per installation; loading waits for the answer.
    GdprPanel->SetActive(true);
    pref_keys::Write(prefs, kOneTime, 1);
  }
}

void LoadingGame::RelevantOrIrrelevantAds(std::string relevantorirrelevant) {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  StoreConsentAnswer(Prefs(), relevantorirrelevant);
  StartLoading();
}

void LoadingGame::OpenPrivacyPolicy() {
  platform::OsServices::Of(GetEngine()).OpenUrl(PrivacyAddress());
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

// Fills an empty PrivacyLink from the build setting and keeps it there, so the returned reference
// is to the member and lives as long as the component.
const std::string& LoadingGame::PrivacyAddress() {
  if (PrivacyLink.empty()) PrivacyLink = platform::OsServices::Of(GetEngine()).Settings().Get("privacyPolicyUrl");
  return PrivacyLink;
}

void LoadingGame::StartLoading() { StartRoutine(LoadingMain()); }

platform::Routine LoadingGame::LoadingMain() {
  BaseBar->SetActive(true);
  // Needed on the path from the consent answer, where the panel is still open; on the other path
  // Awake has already hidden it.
  GdprPanel->SetActive(false);

  // The step is 0.02, so an empty bar takes about 50 passes. Waiting in real seconds keeps it
  // moving whatever the time scale is.
  while (loadingFillBar->fillAmount < 1.0f) {
    loadingFillBar->SetFillAmount(loadingFillBar->fillAmount + kFillStep);
    co_await platform::WaitRealSeconds{kFillWait};
  }
  co_await platform::WaitRealSeconds{1.0};

  AdsManager* ads = AdsManager::Instance();
  ads->ShowSingleBanner();

  // Without a GameManager the routine skips the interstitial and its wait, and still goes on to
  // the menu.
  if (GameManager* game = GameManager::Instance()) {
    if (!game->IsGameFirstLoop) {
      ads->ShowInterstitial();
      // A named wait: g++ 12 mishandles non-trivial temporaries inside co_await.
      platform::WaitUntil sequence_over{[ads = platform::Ref<AdsManager>(ads)] { return !ads || ads->MoveOnAfterAd(); }};
      co_await sequence_over;
      co_await platform::WaitRealSeconds{1.0};
    } else {
      game->IsGameFirstLoop = false;
    }
  }

  if (SoundManager* sound = SoundManager::Instance()) {
    sound->ResumeSound();
    sound->StopReverseBeep();
    if (sound->backgroundLoop) sound->backgroundLoop->volume = kMenuMusicVolume;
  }

  co_await platform::WaitRealSeconds{2.0};
  co_await platform::WaitRealSeconds{1.0};
  GetEngine().LoadScene("MainMenu");
}
