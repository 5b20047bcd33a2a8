/*
 * Plays a rewarded video against a real-time clock and reports how it ended. Show sets the end
 * time, Advance moves the clock each frame and calls Finish(true) at the end, and the Close button
 * calls Finish(false), so both endings share one path. Events of a showing are posted to the SDK's
 * queue; load results are raised at once.
 */
#include "platform/ads/rewarded_video_ad.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace platform {

RewardedVideoAd::~RewardedVideoAd() {
  if (auto s = sdk_.lock()) s->Screens().Remove(overlay_.root);
}

void RewardedVideoAd::LoadAd(const AdRequest& request, const std::string& ad_unit_id) {
  auto s = sdk_.lock();
  if (!s) return;
  s->RequireMainThread("RewardedVideoAd::LoadAd");
  loaded_ad_unit_ = ad_unit_id;
  s->RequestLoad(weak_from_this(), *this, AdFormat::RewardedVideo, ad_unit_id, request);
}

// An answer is accepted even while a video is showing, so the next one can be loaded during the
// current view.
void RewardedVideoAd::LoadAnswered(bool filled, const std::string& message) {
  loaded_ = filled;
  if (filled) OnAdLoaded.Raise(*this, AdEventArgs{});
  else OnAdFailedToLoad.Raise(*this, AdFailedToLoadEventArgs{message});
}

double RewardedVideoAd::SecondsLeft() const {
  return showing_ ? MicrosToSeconds(std::max<Micros>(0, ends_at_ - now_)) : 0.0;
}

void RewardedVideoAd::Show() {
  auto s = sdk_.lock();
  if (!s) return;
  s->RequireMainThread("RewardedVideoAd::Show");
  if (!loaded_) {
    s->GetEngine().Log().Write("ads: rewarded video shown before it loaded; nothing shown");
    return;
  }
  if (s->FullScreenAdShowing()) {
    s->GetEngine().Log().Write("ads: rewarded video not shown: another ad is on screen");
    return;
  }
  loaded_ = false;
  showing_ = true;
  now_ = s->GetEngine().Time().RealNow();
  ends_at_ = now_ + SecondsToMicros(s->Options().video_seconds);
  overlay_ = s->Screens().MakeFullScreen("Rewarded Video Ad", "Test Rewarded Video", "Ad unit " + loaded_ad_unit_);
  // Writes the first countdown text now instead of leaving it for the next frame.
  Advance(now_);
  std::weak_ptr<RewardedVideoAd> self = weak_from_this();
  overlay_.close->onClick.AddListener([self] {
    if (auto ad = self.lock()) ad->Finish(false);
  });
  overlay_.learn_more->onClick.AddListener([self] {
    if (auto ad = self.lock()) ad->LeaveApplication();
  });
  // Both events travel in one queue entry, so no other posted event can come between them.
  s->Events().Post([ad = shared_from_this()] {
    ad->OnAdOpening.Raise(*ad, AdEventArgs{});
    ad->OnAdStarted.Raise(*ad, AdEventArgs{});
  });
}

void RewardedVideoAd::Advance(Micros real_now) {
  if (!showing_) return;
  now_ = real_now;
  if (now_ >= ends_at_) {
    Finish(true);
    return;
  }
  if (auto* status = overlay_.status.Get()) {
    // Rounds up, so 4.2 s left reads 5. Subtracting 1e-9 keeps a rounding error just above 3 from
    // reading 4.
    const int left = static_cast<int>(std::ceil(SecondsLeft() - 1e-9));
    status->text = "Reward in " + std::to_string(left) + " s";
  }
}

void RewardedVideoAd::Finish(bool rewarded) {
  auto s = sdk_.lock();
  // Clock and button can both ask for the end; the first clears showing_ and the second returns
  // here, so one showing gives at most one reward.
  if (!s || !showing_) return;
  showing_ = false;
  s->Screens().Remove(overlay_.root);
  overlay_ = {};
  // Copied now, so the event carries the reward as it was set when the video ended.
  const Reward reward = s->Options().reward;
  s->Events().Post([ad = shared_from_this(), rewarded, reward] {
    if (rewarded) ad->OnAdRewarded.Raise(*ad, reward);
    ad->OnAdClosed.Raise(*ad, AdEventArgs{});
  });
}

void RewardedVideoAd::LeaveApplication() {
  auto s = sdk_.lock();
  if (!s || !showing_) return;
  s->Events().Post([ad = shared_from_this()] { ad->OnAdLeavingApplication.Raise(*ad, AdEventArgs{}); });
}

}  // namespace platform
