/*
 * Ties one banner's state to its strip on screen. The strip is built inactive with the view, and
 * each change of state goes through Refresh, which switches the strip to match IsVisible. Public
 * operations pass through Usable first, and loads go to the SDK, which later calls LoadAnswered.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_screens.h"
#include "platform/engine/engine.h"

namespace platform {

BannerView::BannerView(std::weak_ptr<AdsSdk> sdk, std::string ad_unit_id, AdSize size, AdPosition position)
    : sdk_(std::move(sdk)), ad_unit_id_(std::move(ad_unit_id)), size_(size), position_(position) {
  if (auto s = sdk_.lock()) strip_ = s->Screens().MakeBannerStrip(ad_unit_id_, size_, s->ResolveSizePixels(size_), position_);
}

BannerView::~BannerView() {
  if (auto s = sdk_.lock()) s->Screens().Remove(strip_);
}

// The checks run in order: a vanished SDK makes the call a silent no-op, a wrong thread throws,
// and a destroyed view logs an error.
bool BannerView::Usable(const char* operation) {
  auto s = sdk_.lock();
  if (!s) return false;
  s->RequireMainThread(operation);
  if (destroyed_) {
    s->GetEngine().Log().Error(std::string("ads: banner ") + operation + " after Destroy (ad unit \"" + ad_unit_id_ +
                               "\") ignored");
    return false;
  }
  return true;
}

void BannerView::LoadAd(const AdRequest& request) {
  if (!Usable("LoadAd")) return;
  auto s = sdk_.lock();
  // The SDK gets a weak handle, so a pending load does not keep a dropped view alive.
  s->RequestLoad(weak_from_this(), *this, AdFormat::Banner, ad_unit_id_, request);
}

void BannerView::Show() {
  if (!Usable("Show")) return;
  shown_ = true;
  Refresh();
}

void BannerView::Hide() {
  if (!Usable("Hide")) return;
  shown_ = false;
  Refresh();
}

void BannerView::Destroy() {
  if (!Usable("Destroy")) return;
  destroyed_ = true;
  loaded_ = false;
  if (auto s = sdk_.lock()) s->Screens().Remove(strip_);
  strip_.Reset();
}

void BannerView::LoadAnswered(bool filled, const std::string& message) {
  // Destroy can come between the request and its answer; then no event is raised.
  if (destroyed_) return;
  // A banner that has an ad keeps it when a later load finds none.
  loaded_ = loaded_ || filled;
  // Refreshing before the events lets handlers see the strip in its new state.
  Refresh();
  if (filled) OnAdLoaded.Raise(*this, AdEventArgs{});
  else OnAdFailedToLoad.Raise(*this, AdFailedToLoadEventArgs{message});
}

void BannerView::Refresh() {
  if (auto* strip = strip_.Get()) strip->SetActive(IsVisible());
}

}  // namespace platform
