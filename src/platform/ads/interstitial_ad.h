#pragma once
// An interstitial: one full-screen ad for an ad unit. Load it, wait until it reports loaded,
// show it once; the overlay stays until the player presses Close. The game may drop its handle
// while the ad is on screen: the SDK keeps it until it closes.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_screens.h"
#include "platform/ads/ads_sdk.h"

namespace platform {

class InterstitialAd final : public detail::LoadableAd, public std::enable_shared_from_this<InterstitialAd> {
 public:
  InterstitialAd(std::weak_ptr<AdsSdk> sdk, std::string ad_unit_id);
  ~InterstitialAd() override;

  const std::string& AdUnitId() const { return ad_unit_id_; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  // Shows the loaded ad; without one, or while another full-screen ad is up, it is logged and
  // nothing happens.
  void Show();
  bool IsShowing() const { return showing_; }
  // The overlay's root while on screen (its Close button is the child "Close").
  SceneObject* Overlay() const { return overlay_.root.Get(); }

  AdEvent<InterstitialAd&, const AdEventArgs&> OnAdLoaded;
  AdEvent<InterstitialAd&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  AdEvent<InterstitialAd&, const AdEventArgs&> OnAdOpening;
  AdEvent<InterstitialAd&, const AdEventArgs&> OnAdClosed;
  AdEvent<InterstitialAd&, const AdEventArgs&> OnAdLeavingApplication;

 private:
  void LoadAnswered(bool filled, const std::string& message) override;
  void Close();
  void LeaveApplication();

  std::weak_ptr<AdsSdk> sdk_;
  std::string ad_unit_id_;
  detail::FullScreenParts overlay_;
  bool loaded_ = false;
  bool showing_ = false;
};

}  // namespace platform
