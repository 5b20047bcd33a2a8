#pragma once
// A banner view: a strip of the screen that shows an ad for one ad unit. It starts shown, so
// it appears once an ad has loaded unless hidden first. Dropping the last handle removes it
// from the screen, as Destroy does.
#include <memory>
#include <string>

#include "platform/ads/ad_event.h"
#include "platform/ads/ads_sdk.h"

namespace platform {

class BannerView final : public detail::LoadableAd, public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::weak_ptr<AdsSdk> sdk, std::string ad_unit_id, AdSize size, AdPosition position);
  ~BannerView() override;

  const std::string& AdUnitId() const { return ad_unit_id_; }
  const AdSize& Size() const { return size_; }
  AdPosition Position() const { return position_; }

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Removes the strip; the view takes no more calls (they are logged and ignored).
  void Destroy();

  bool IsLoaded() const { return loaded_; }
  bool IsShown() const { return shown_; }
  bool IsDestroyed() const { return destroyed_; }
  // On screen: shown, loaded and not destroyed.
  bool IsVisible() const { return shown_ && loaded_ && !destroyed_; }
  // The strip's object under /AdSdk/Banners, while the view exists.
  SceneObject* Strip() const { return strip_.Get(); }

  AdEvent<BannerView&, const AdEventArgs&> OnAdLoaded;
  AdEvent<BannerView&, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;

 private:
  void LoadAnswered(bool filled, const std::string& message) override;
  bool Usable(const char* operation);
  void Refresh();

  std::weak_ptr<AdsSdk> sdk_;
  std::string ad_unit_id_;
  AdSize size_;
  AdPosition position_;
  Ref<SceneObject> strip_;
  bool loaded_ = false;
  bool shown_ = true;
  bool destroyed_ = false;
};

}  // namespace platform
