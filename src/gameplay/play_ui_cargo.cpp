// The HUD's part of engine start and cargo loading: both panels wait in real time, so they
// close on schedule while the game stands still behind an interstitial.
#include "ads/ads_manager.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"

namespace {

constexpr double kAttachInstructionSeconds = 3.0;
constexpr double kAfterAdSeconds = 2.0;

}  // namespace

platform::Routine PlayUI::AttachTruck() {
  SetShown(AttachTruckPanel, true);
  co_await platform::WaitRealSeconds{kAttachInstructionSeconds};
  SetShown(AttachTruckPanel, false);
}

platform::Routine PlayUI::CargoLoading() {
  SetShown(LoadingCargoPanel, true);
  if (auto* ads = AdsManager::Instance()) {
    ads->ShowInterstitial();
    platform::WaitUntil ad_over{[] {
      auto* live = AdsManager::Instance();
      return !live || live->MoveOnAfterAd();
    }};
    co_await ad_over;
  }
  co_await platform::WaitRealSeconds{kAfterAdSeconds};
  SetShown(LoadingCargoPanel, false);
}
