#pragma once
// The SDK's one rewarded-video object. Loads name the ad unit; showing a loaded video puts an
// overlay on screen that runs for AdsOptions::video_seconds of real time, then reports the
// reward and closes. Closing it early with the Close button reports only the close.
// Event order of a full view: opening, started, rewarded, closed.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_screens.h"
#include "platform/ads/ads_sdk.h"

namespace platform {

class RewardedVideoAd final : public detail::LoadableAd, public std::enable_shared_from_this<RewardedVideoAd> {
 public:
  explicit RewardedVideoAd(std::weak_ptr<AdsSdk> sdk) : sdk_(std::move(sdk)) {}
  ~RewardedVideoAd() override;

  void LoadAd(const AdRequest& request, const std::string& ad_unit_id);
  bool IsLoaded() const { return loaded_; }
  // Shows the loaded video; without one, or while another full-screen ad is up, it is logged
  // and nothing happens.
  void Show();
  bool IsShowing() const { return showing_; }
  SceneObject* Overlay() const { return overlay_.root.Get(); }
  // Real time left of the video on screen.
  double SecondsLeft() const;

  AdEvent<RewardedVideoAd&, const AdEventArgs&> OnAdLoaded;
  AdEvent<RewardedVideoAd&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  AdEvent<RewardedVideoAd&, const AdEventArgs&> OnAdOpening;
  AdEvent<RewardedVideoAd&, const AdEventArgs&> OnAdStarted;
  AdEvent<RewardedVideoAd&, const Reward&> OnAdRewarded;
  AdEvent<RewardedVideoAd&, const AdEventArgs&> OnAdClosed;
  AdEvent<RewardedVideoAd&, const AdEventArgs&> OnAdLeavingApplication;

  // Called by the SDK every frame: runs the video clock.
  void Advance(Micros real_now);

 private:
  void LoadAnswered(bool filled, const std::string& message) override;
  void Finish(bool rewarded);
  void LeaveApplication();

  std::weak_ptr<AdsSdk> sdk_;
  std::string loaded_ad_unit_;
  detail::FullScreenParts overlay_;
  Micros ends_at_ = 0;
  Micros now_ = 0;
  bool loaded_ = false;
  bool showing_ = false;
};

}  // namespace platform
