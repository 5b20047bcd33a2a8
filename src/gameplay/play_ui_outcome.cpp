// The level's endings by the contact rules: failure, and completion with its reward, the
// progress of the mode, the double-reward offer and the feedback request.
#include <string>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "core/game_utils.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/engine.h"
#include "platform/engine/preference_store.h"
#include "platform/os/os_services.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace {

void Show(const platform::Ref<platform::UiText>& text, int value) {
  if (auto* t = text.Get()) t->text = std::to_string(value);
}

// Every third level, counting from the first, asks for a rating.
constexpr int kFeedbackEvery = 3;

}  // namespace

void PlayUI::LevelFail() {
  GameManager* game = GameManager::Instance();
  // IsGameEnded is the latch shared with LevelComplete and the timer: the first ending wins and
  // later ones return here. Without a GameManager nothing happens at all.
  if (!game || game->IsGameEnded) return;
  game->IsGameEnded = true;
  if (auto* sound = SoundManager::Instance()) sound->StopSound();
  EndLevel(LevelFailPanel);
}

void PlayUI::LevelComplete() {
  GameManager* game = GameManager::Instance();
  if (!game || game->IsGameEnded) return;
  game->IsGameEnded = true;
  if (auto* sound = SoundManager::Instance()) sound->StopSound();
  // Progress is saved under the active mode; with no mode set, the reward and panels still follow.
  switch (ActiveMode(*game)) {
    case LevelMode::Offroad: SaveGameStatusInOffroadLevels(); break;
    case LevelMode::Hill: SaveGameStatusInHillLevels(); break;
    case LevelMode::City: SaveGameStatusInCityMode(); break;
    case LevelMode::Parking: SaveGameStatusInParkingMode(); break;
    case LevelMode::None: break;
  }
  SetShown(PlayPanel, false);
  SetShown(MobileDrag, false);
  LevelManager* level = LevelManager::Instance();
  // Without a LevelManager the reward is 0, and the panels show 0.
  const int reward = level ? level->RewardAmount : 0;
  Show(RewardText, reward);
  Show(RewardTextOnRewardPanel, reward);
  Show(DoubleRewardTextOnRewardPanel, 2 * reward);
  game->UpdateCurrencyStatus(reward);
  // Opens the way for GiveDoubleReward, which refuses to pay until this is set.
  reward_paid_ = true;
  SetShown(LevelCompleteMainPanel, true);
  // SelectedLevel counts from 0, so levels 0, 3, 6 and so on show the panel.
  if (level && level->SelectedLevel % kFeedbackEvery == 0) ShowFeedbackPanel();
  // The panels are up already; EndLevel only adds the ad wait and the stop.
  EndLevel(LevelCompleteMainPanel);
}

// Unlocks the level after the selected one and marks the selected one completed, both in the
// stored preferences and in the loaded list.
void PlayUI::SaveGameStatus(const std::vector<LevelItemRef>& levels, const LevelItemRef& selected) {
  if (!selected) {
    Log("PlayUI: no level selected; nothing to save");
    return;
  }
  // Id counts from 1 while the list counts from 0, so a level's Id is also the index of the level
  // after it: Id 3 unlocks levels[3] and completes levels[2].
  NextLevelIndex = selected->Id;
  // Both indexes below rely on this range; outside it nothing is written.
  if (NextLevelIndex < 1 || NextLevelIndex >= static_cast<int>(levels.size())) return;
  LevelItem& next = *levels[static_cast<std::size_t>(NextLevelIndex)];
  LevelItem& current = *levels[static_cast<std::size_t>(NextLevelIndex - 1)];
  platform::PreferenceStore& prefs = Prefs();
  const std::string next_locked = next.Name + GameUtils::TAG_IS_LOCKED;
  const std::string current_completed = current.Name + GameUtils::TAG_IS_COMPLETED;
  // A missing key reads as 1, locked, so the first completion writes both keys. On a replay the
  // next level is already unlocked and neither key is rewritten.
  if (prefs.GetInt(next_locked, 1) == 1) {
    prefs.SetInt(next_locked, 0);
    if (prefs.GetInt(current_completed, 0) == 0) prefs.SetInt(current_completed, 1);
  }
  // The loaded items are updated even when the preferences needed no change, so the list agrees
  // with the progress without a reload.
  next.IsLocked = false;
  current.IsCompleted = true;
  prefs.Save();
}

void PlayUI::SaveGameStatusInOffroadLevels() {
  if (GameManager* game = GameManager::Instance())
    SaveGameStatus(game->OffroadLevelsDataList, game->SelectedOffroadLevel);
}

void PlayUI::SaveGameStatusInHillLevels() {
  if (GameManager* game = GameManager::Instance()) SaveGameStatus(game->HillLevelsDataList, game->SelectedHillLevel);
}

void PlayUI::SaveGameStatusInCityMode() {
  if (GameManager* game = GameManager::Instance()) SaveGameStatus(game->CityLevelsDataList, game->SelectedCityLevel);
}

void PlayUI::SaveGameStatusInParkingMode() {
  if (GameManager* game = GameManager::Instance())
    SaveGameStatus(game->ParkingLevelsDataList, game->SelectedParkingLevel);
}

void PlayUI::ShowFeedbackPanel() { SetShown(FeedbackPanel, true); }

void PlayUI::RateUs() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  // The panel closes before the store page is tried, so a failed open leaves only a log line.
  SetShown(FeedbackPanel, false);
  platform::OsServices& os = platform::OsServices::Of(GetEngine());
  if (!os.OpenUrl(os.Settings().Get("storeDetailsUrl"))) Log("PlayUI: could not open the store page");
}

void PlayUI::CloseFeedbackPanel() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  SetShown(FeedbackPanel, false);
}

void PlayUI::OnDoubleRewardClick() {
  // Once the reward has been doubled, no further video is requested. This click pays nothing
  // itself; the payment is made in GiveDoubleReward.
  if (IsRewardGiven) return;
  if (auto* ads = AdsManager::Instance()) ads->ShowRewardedVideoAd();
}

void PlayUI::GiveDoubleReward() {
  // One doubling per completed level, however many rewarded events arrive.
  if (IsRewardGiven || !reward_paid_) return;
  LevelManager* level = LevelManager::Instance();
  const int reward = level ? level->RewardAmount : 0;
  Show(RewardText, 2 * reward);
  Show(RewardTextOnRewardPanel, 2 * reward);
  // Passes the single amount because LevelComplete has already passed it once: for a reward of 500
  // the texts read 1000, made up of two payments of 500.
  if (GameManager* game = GameManager::Instance()) game->UpdateCurrencyStatus(reward);
  // Set after the payment, this turns away both repeated reward events and further clicks on the
  // offer.
  IsRewardGiven = true;
  SetShown(LevelCompletePanel, true);
  SetShown(DoubleRewardPanel, false);
}

// Declining makes the same panel change as a doubled reward but leaves the currency and
// IsRewardGiven alone.
void PlayUI::OnCloseDoubleRewardPanel() {
  SetShown(LevelCompletePanel, true);
  SetShown(DoubleRewardPanel, false);
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}
