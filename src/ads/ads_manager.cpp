/*
 * Sets up the ad SDK once per game and serves banner, interstitial and rewarded video calls from
 * the single live manager. Awake claims the instance, then initialises the SDK, then creates the
 * banners and starts the interstitial and rewarded loads. Banner calls go through a checked slot
 * lookup, while the interstitial runs as a routine that reports its end through IsMoveOn.
 */
#include "ads/ads_manager.h"

#include "ads/ad_consent.h"
#include "core/preference_keys.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/engine/engine.h"

platform::Ref<AdsManager> AdsManager::instance;

AdsManager* AdsManager::Instance() {
  if (!instance) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    // Its start-up runs inside AddComponent and makes it the instance.
    engine->CreateObject("AdsManager").AddComponent<AdsManager>();
  }
  return instance.Get();
}

void AdsManager::Awake() {
  if (instance && instance.Get() != this) {
    GetEngine().Destroy(Object());
    return;
  }
  // Claimed before the SDK work below, so Instance() already returns this object while the rest of
  // Awake runs.
  instance = this;
  GetEngine().KeepAcrossSceneLoads(Object());

  if (!pref_keys::Has(Prefs(), pref_keys::kGdpr)) pref_keys::Write(Prefs(), pref_keys::kGdpr, pref_keys::kShowRelevant);

  // Nothing waits for the completion: the loads below are answered once it is done.
  platform::Ads(GetEngine()).Initialize([](const platform::InitializationStatus&) {});

  if (BannerHandler.empty()) {
    Log("No Banner");
  } else {
    for (auto& slot : BannerHandler) slot.InitBanner();
  }
  InitInterstitial();
  SetUpRewardedVideo();
}

// Gives nullptr for an index outside the list, which makes the banner calls do nothing: with two
// slots, 0 and 1 are valid, -1 and 2 are not.
BannerClass* AdsManager::Slot(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= BannerHandler.size()) return nullptr;
  return &BannerHandler[static_cast<std::size_t>(index)];
}

void AdsManager::ShowBanner(int BannerIndex) {
  if (auto* slot = Slot(BannerIndex)) slot->ShowBanner();
}

void AdsManager::HideBanner(int BannerIndex) {
  if (auto* slot = Slot(BannerIndex)) slot->HideBanner();
}

void AdsManager::DestroyBanner(int BannerIndex) {
  if (auto* slot = Slot(BannerIndex)) slot->DestroyBanner();
}

void AdsManager::ShowSingleBanner() { ShowBanner(0); }
void AdsManager::HideSingleBanner() { HideBanner(0); }
void AdsManager::DestroyAllBanners() { DestroyBanner(0); }

void AdsManager::ShowInterstitial() { StartRoutine(InterstitialHandler()); }

bool AdsManager::MoveOnAfterAd() { return IsMoveOn; }

void AdsManager::AfterAd() {
  if (auto* panel = AdMayAppearPanel.Get()) panel->SetActive(false);
  IsMoveOn = true;
}

// Replaces the held ad with a new one and starts its load; InterstitialHandler polls IsLoaded to
// learn when it is ready.
void AdsManager::InitInterstitial() {
  Interstitial = platform::Ads(GetEngine()).CreateInterstitial(InterstitialAdId);
  Interstitial->LoadAd(CreateAdRequest());
}

platform::AdRequest AdsManager::CreateAdRequest() { return BuildConsentAwareRequest(Prefs()); }

platform::Routine AdsManager::InterstitialHandler() {
  // Real-time waits throughout: the sequence runs on while the game's time scale is 0.
  IsMoveOn = false;
  // The panel is optional: a manager made by Instance() has none, and the sequence runs the same
  // without it.
  if (auto* panel = AdMayAppearPanel.Get()) panel->SetActive(true);
  int attempts = 0;
  co_await platform::WaitRealSeconds{1.0};
  while (true) {
    if (Interstitial && Interstitial->IsLoaded()) {
      Interstitial->Show();
      // Starts loading the next ad straight away, so a later call can find one ready.
      InitInterstitial();
      co_await platform::WaitRealSeconds{1.0};
      AfterAd();
      co_return;
    }
    InitInterstitial();
    // Misses are counted at about 1, 2 and 3 s; the third one releases the waiting callers without
    // an ad.
    if (++attempts >= 3) {
      AfterAd();
      co_return;
    }
    co_await platform::WaitRealSeconds{1.0};
  }
}
