/*
 * Takes one full-screen ad through load, show and close. LoadAd passes the object to the SDK,
 * whose answer comes back through LoadAnswered and sets loaded_; Show uses that flag up, builds
 * the overlay and wires its buttons to Close and LeaveApplication. Load results are raised
 * directly, while the opening, closed and leaving events are posted to the SDK's queue and reach
 * the game later.
 */
#include "platform/ads/interstitial_ad.h"

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace platform {

InterstitialAd::InterstitialAd(std::weak_ptr<AdsSdk> sdk, std::string ad_unit_id)
    : sdk_(std::move(sdk)), ad_unit_id_(std::move(ad_unit_id)) {}

InterstitialAd::~InterstitialAd() {
  if (auto s = sdk_.lock()) s->Screens().Remove(overlay_.root);
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  auto s = sdk_.lock();
  if (!s) return;
  s->RequireMainThread("InterstitialAd::LoadAd");
  s->RequestLoad(weak_from_this(), *this, AdFormat::Interstitial, ad_unit_id_, request);
}

void InterstitialAd::LoadAnswered(bool filled, const std::string& message) {
  // A second load may be answered while the ad is up; that answer is dropped without an event.
  if (showing_) return;  // this object's ad is spent
  loaded_ = filled;
  if (filled) OnAdLoaded.Raise(*this, AdEventArgs{});
  else OnAdFailedToLoad.Raise(*this, AdFailedToLoadEventArgs{message});
}

void InterstitialAd::Show() {
  auto s = sdk_.lock();
  if (!s) return;
  s->RequireMainThread("InterstitialAd::Show");
  if (!loaded_) {
    s->GetEngine().Log().Write("ads: interstitial \"" + ad_unit_id_ + "\" shown before it loaded; nothing shown");
    return;
  }
  if (s->FullScreenAdShowing()) {
    s->GetEngine().Log().Write("ads: interstitial \"" + ad_unit_id_ + "\" not shown: another ad is on screen");
    return;
  }
  // One load pays for one showing, so the next Show needs a new LoadAd.
  loaded_ = false;
  showing_ = true;
  overlay_ = s->Screens().MakeFullScreen("Interstitial Ad", "Test Interstitial", "Ad unit " + ad_unit_id_);
  overlay_.status->text = "Press Close to go back to the game";
  // The listeners hold the ad weakly, so the overlay's buttons do not keep it alive;
  // HoldWhileShowing below does that.
  std::weak_ptr<InterstitialAd> self = weak_from_this();
  overlay_.close->onClick.AddListener([self] {
    if (auto ad = self.lock()) ad->Close();
  });
  overlay_.learn_more->onClick.AddListener([self] {
    if (auto ad = self.lock()) ad->LeaveApplication();
  });
  s->HoldWhileShowing(shared_from_this());
  s->Events().Post([ad = shared_from_this()] { ad->OnAdOpening.Raise(*ad, AdEventArgs{}); });
}

void InterstitialAd::Close() {
  auto s = sdk_.lock();
  // A repeated click finds showing_ false and posts no second closed event.
  if (!s || !showing_) return;
  showing_ = false;
  s->Screens().Remove(overlay_.root);
  overlay_ = {};
  // The closed event keeps the object alive until it has been delivered.
  s->Events().Post([ad = shared_from_this()] { ad->OnAdClosed.Raise(*ad, AdEventArgs{}); });
  s->ReleaseShown(this);
}

void InterstitialAd::LeaveApplication() {
  auto s = sdk_.lock();
  if (!s || !showing_) return;
  // The stand-in has no advertiser page to open; the event is all the game can see.
  s->Events().Post([ad = shared_from_this()] { ad->OnAdLeavingApplication.Raise(*ad, AdEventArgs{}); });
}

}  // namespace platform
