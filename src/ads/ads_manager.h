#pragma once
// AdsManager: the game's one door to the ad SDK. A singleton that survives scene loads; a copy
// brought by a later scene destroys itself before it touches the SDK. It keeps the banner slots
// and one loaded interstitial, builds every request from the consent answer, runs the
// interstitial sequence that scene routines wait on (MoveOnAfterAd), and owns the rewarded
// video and the routing of its outcome.
#include <memory>
#include <string>
#include <vector>

#include "ads/banner_class.h"
#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class InterstitialAd;
class RewardedVideoAd;
}  // namespace platform

class AdsManager : public platform::Component {
 public:
  // Coins a video watched in the menu pays.
  static constexpr int MENU_VIDEO_REWARD = 300;

  std::vector<BannerClass> BannerHandler;
  std::string InterstitialAdId;
  std::string RewardedVideoId;
  std::shared_ptr<platform::InterstitialAd> Interstitial;
  std::shared_ptr<platform::RewardedVideoAd> rewardBasedVideo;
  platform::Ref<platform::SceneObject> AdMayAppearPanel;
  bool IsMoveOn = false;

  // The live manager; made on a new object "AdsManager" (no slots, ids or panel) if none.
  static AdsManager* Instance();

  void Awake() override;

  void ShowBanner(int BannerIndex);
  void HideBanner(int BannerIndex);
  void DestroyBanner(int BannerIndex);
  void ShowSingleBanner();
  void HideSingleBanner();
  void DestroyAllBanners();

  // Starts the interstitial sequence; MoveOnAfterAd is false when this returns and turns true
  // when the sequence ends (about 2 s with an ad, about 3 s without).
  void ShowInterstitial();
  bool MoveOnAfterAd();
  void AfterAd();
  void InitInterstitial();

  platform::AdRequest CreateAdRequest();

  // Rewarded video.
  void ShowRewardedVideoAd();
  void RequestRewardBasedVideo();
  void RewardedVideoAdResult(bool result);
  void HandleRewardBasedVideoLoaded(platform::RewardedVideoAd& sender, const platform::AdEventArgs& args);
  void HandleRewardBasedVideoFailedToLoad(platform::RewardedVideoAd& sender,
                                          const platform::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened(platform::RewardedVideoAd& sender, const platform::AdEventArgs& args);
  void HandleRewardBasedVideoStarted(platform::RewardedVideoAd& sender, const platform::AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(platform::RewardedVideoAd& sender, const platform::Reward& args);
  void HandleRewardBasedVideoClosed(platform::RewardedVideoAd& sender, const platform::AdEventArgs& args);
  void HandleRewardBasedVideoLeftApplication(platform::RewardedVideoAd& sender, const platform::AdEventArgs& args);

 private:
  platform::Routine InterstitialHandler();
  BannerClass* Slot(int index);
  void SetUpRewardedVideo();

  static platform::Ref<AdsManager> instance;
  // Detach the handlers when the manager goes; the video object outlives it.
  std::vector<platform::Subscription> rewardBasedVideoSubscriptions;
};
