// The level timer and the ad wait. The timer waits in scaled time, so it stands still while
// the game is paused or over; the ad wait waits in real time and goes on meanwhile.
#include <cstdio>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/time.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace {

constexpr double kTick = 1.0;          // s of scaled time per step of the display
constexpr double kAfterAdSeconds = 2.0;

}  // namespace

platform::Routine PlayUI::TimeStart() {
  if (const GameManager* game = GameManager::Instance())
    if (const LevelItemRef level = SelectedLevelOf(*game)) time = level->TimeSeconds;
  for (;;) {
    co_await platform::WaitSeconds{kTick};
    // A level given no time (or less) runs out at the first step instead of counting below 0.
    time = time > 0 ? time - 1 : 0;
    min = time / 60;
    sec = time - 60 * min;
    if (auto* display = TimeLeft.Get()) {
      char shown[16];
      std::snprintf(shown, sizeof shown, "%02d:%02d", min, sec);
      display->text = shown;
    }
    if (time > 0) continue;
    GameManager* game = GameManager::Instance();
    if (game && game->IsGameEnded) co_return;
    if (game) game->IsGameEnded = true;
    if (auto* sound = SoundManager::Instance()) sound->StopSound();
    EndLevel(TimesUpPanel);
    co_return;
  }
}

void PlayUI::StopTimer() {
  StopRoutine(timer_);
  timer_ = {};
}

platform::Routine PlayUI::WaitForAd() {
  if (auto* ads = AdsManager::Instance()) {
    ads->ShowInterstitial();
    platform::WaitUntil ad_over{[] {
      auto* live = AdsManager::Instance();
      return !live || live->MoveOnAfterAd();
    }};
    co_await ad_over;
  }
  co_await platform::WaitRealSeconds{kAfterAdSeconds};
}

void PlayUI::EndLevel(const ObjectRef& panel) {
  SetShown(PlayPanel, false);
  SetShown(MobileDrag, false);
  SetShown(panel, true);
  StartRoutine(WaitForAd());
  Time().SetTimeScale(0.0f);
}
