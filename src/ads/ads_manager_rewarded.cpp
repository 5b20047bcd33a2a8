// The rewarded video of the ads manager: the SDK's shared video object, its events, and where
// a result goes (the menu pays coins, the level doubles its reward).
#include "ads/ads_manager.h"
#include "ads/rewarded_video_hooks.h"
#include "core/game_manager.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/rewarded_video_ad.h"
#include "platform/engine/engine.h"

namespace {

// The first live, enabled component of the loaded objects that implements Hook.
template <class Hook>
Hook* FindLiveHook(platform::Engine& engine) {
  // Hook doesn't derive from Component, so the enabled state is reached by a cross-cast to the
  // Component base of the same object; a hook without that base is skipped.
  for (auto* hook : engine.FindObjectsOfType<Hook>()) {
    auto* component = dynamic_cast<platform::Component*>(hook);
    if (component && component->IsActiveAndEnabled()) return hook;
  }
  return nullptr;
}

}  // namespace

// Takes the shared video object, attaches the handlers and starts the first load. The lambdas
// capture this, so the subscriptions are kept in a member that goes when the manager does.
void AdsManager::SetUpRewardedVideo() {
  rewardBasedVideo = platform::Ads(GetEngine()).RewardedVideo();
  auto& video = *rewardBasedVideo;
  auto& subs = rewardBasedVideoSubscriptions;
  // Drops handlers from an earlier set-up, so an event can't be handled twice.
  subs.clear();
  subs.push_back(video.OnAdLoaded.Subscribe(
      [this](platform::RewardedVideoAd& s, const platform::AdEventArgs& a) { HandleRewardBasedVideoLoaded(s, a); }));
  subs.push_back(video.OnAdFailedToLoad.Subscribe(
      [this](platform::RewardedVideoAd& s, const platform::AdFailedToLoadEventArgs& a) {
        HandleRewardBasedVideoFailedToLoad(s, a);
      }));
  subs.push_back(video.OnAdOpening.Subscribe(
      [this](platform::RewardedVideoAd& s, const platform::AdEventArgs& a) { HandleRewardBasedVideoOpened(s, a); }));
  subs.push_back(video.OnAdStarted.Subscribe(
      [this](platform::RewardedVideoAd& s, const platform::AdEventArgs& a) { HandleRewardBasedVideoStarted(s, a); }));
  subs.push_back(video.OnAdRewarded.Subscribe(
      [this](platform::RewardedVideoAd& s, const platform::Reward& a) { HandleRewardBasedVideoRewarded(s, a); }));
  subs.push_back(video.OnAdClosed.Subscribe(
      [this](platform::RewardedVideoAd& s, const platform::AdEventArgs& a) { HandleRewardBasedVideoClosed(s, a); }));
  subs.push_back(video.OnAdLeavingApplication.Subscribe([this](platform::RewardedVideoAd& s,
                                                               const platform::AdEventArgs& a) {
    HandleRewardBasedVideoLeftApplication(s, a);
  }));
  // Comes after the subscriptions, so the events of this first load already reach the handlers.
  RequestRewardBasedVideo();
}

// Each load gets a fresh request, so it follows the consent answer at that moment.
void AdsManager::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  rewardBasedVideo->LoadAd(CreateAdRequest(), RewardedVideoId);
}

// Shows the video if one is loaded, and otherwise reports a failed result. A successful result
// doesn't come from here: it arrives later through HandleRewardBasedVideoRewarded.
void AdsManager::ShowRewardedVideoAd() {
  if (!rewardBasedVideo) {
    RewardedVideoAdResult(false);
    return;
  }
  if (rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
  } else {
    RequestRewardBasedVideo();
    // Passes only if the load finished inside the call above; a load that is still running counts
    // as no video, so the player gets an answer at once.
    if (rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
    else RewardedVideoAdResult(false);
  }
  RequestRewardBasedVideo();
}

// Sends the outcome to one receiver. A live menu hook wins and ends the call, so the level is
// considered only when there is no such menu.
void AdsManager::RewardedVideoAdResult(bool result) {
  platform::Engine& engine = GetEngine();
  if (auto* menu = FindLiveHook<RewardedVideoMenuHook>(engine)) {
    if (!result) {
      menu->ShowNoAdNotice();
      return;
    }
    if (auto* game = GameManager::Instance()) game->UpdateCurrencyStatus(MENU_VIDEO_REWARD);
    else Log("No GameManager: the video's coins were not paid");
    menu->ShowEarnedCoinsNotice();
    return;
  }
  // A failed result outside the menu ends silently, because the level hook has no notice for it.
  if (!result) return;
  // The level reward is paid only while GamePlay is the active scene and an enabled level hook
  // exists.
  if (engine.ActiveSceneName() == "GamePlay")
    if (auto* level = FindLiveHook<RewardedVideoLevelHook>(engine)) level->GiveDoubleReward();
}

// Loading needs no reaction here, as ShowRewardedVideoAd asks IsLoaded when a video is wanted.
void AdsManager::HandleRewardBasedVideoLoaded(platform::RewardedVideoAd&, const platform::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoFailedToLoad(platform::RewardedVideoAd&,
                                                    const platform::AdFailedToLoadEventArgs&) {}
void AdsManager::HandleRewardBasedVideoOpened(platform::RewardedVideoAd&, const platform::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoStarted(platform::RewardedVideoAd&, const platform::AdEventArgs&) {}

// The SDK's reward amount is ignored: the menu pays MENU_VIDEO_REWARD and the level decides its
// own sum.
void AdsManager::HandleRewardBasedVideoRewarded(platform::RewardedVideoAd&, const platform::Reward&) {
  RewardedVideoAdResult(true);
  RequestRewardBasedVideo();
}

// Closing pays nothing; coins depend on the rewarded event alone.
void AdsManager::HandleRewardBasedVideoClosed(platform::RewardedVideoAd&, const platform::AdEventArgs&) {}
void AdsManager::HandleRewardBasedVideoLeftApplication(platform::RewardedVideoAd&, const platform::AdEventArgs&) {}
