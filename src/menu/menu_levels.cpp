// Mode and level selection: a mode button opens its level panel, marks unlocked and completed
// levels and selects each mode's highest unlocked level; Play leaves for the level scene
// behind an interstitial.
#include <string>

#include "ads/ads_manager.h"
#include "core/game_manager.h"
#include "crosspromo/popup_menu_hook.h"
#include "menu/main_menu.h"
#include "menu/menu_objects.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

using menu_objects::Child;
using menu_objects::Item;
using menu_objects::SetActive;

namespace {

// Records and buttons are paired by index, and the walk ends at the shorter list. A locked level's
// button is left just as it was, so this only ever opens buttons and never closes one.
void MarkLevels(const std::vector<LevelItemRef>& records, const MainMenu::ObjectList& buttons) {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (i >= static_cast<int>(records.size())) break;
    const LevelItem& record = *records[static_cast<std::size_t>(i)];
    if (record.IsLocked) continue;
    platform::SceneObject* button = Item(buttons, i);
    if (!button) continue;
    // The button becomes clickable before its label is looked up, so one without a "LevelStatus"
    // text can still be pressed.
    if (auto* widget = button->GetComponent<platform::UiButton>()) widget->interactable = true;
    auto* status = Child(button, "LevelStatus");
    auto* text = status ? status->GetComponent<platform::UiText>() : nullptr;
    if (!text) continue;
    text->text = "Select";
    if (record.IsCompleted) text->text = "Completed";
  }
}

}  // namespace

// Modes run from 1 to 4: hill, offroad, city, parking. Any other number leaves the panels and mode
// flags alone, but the level marks and selections of all four modes are still refreshed.
void MainMenu::OnHillOrOffroadModeClick(int Mode) {
  auto* game = GameManager::Instance();
  platform::SceneObject* panels[] = {HillLevelsPanel.Get(), OffroadLevelsPanel.Get(), CityLevelsPanel.Get(),
                                     ParkingLevelsPanel.Get()};
  if (game && Mode >= 1 && Mode <= 4) {
    // The array order must match the mode numbers: Mode 3 takes panels[2], the city panel.
    AdjustPanel(panels[Mode - 1], ModeSelectionPanel.Get());
    // All four flags are assigned, so the previous mode's flag is cleared. CurrentLevelsPanel
    // takes the first flag set, and a stale one could make Loading slide out the wrong panel.
    game->IsHillMode = Mode == 1;
    game->IsOffroadMode = Mode == 2;
    game->IsCityMode = Mode == 3;
    game->IsParkingMode = Mode == 4;
  }
  ShowPopUpAdOnModeChoice(cppopUpAd.Get(), IsPopUpAdShown);
  CheckLevelsStatus();
  GetMaxHillLevelUnlockedIndex();
  GetMaxOffroadLevelUnlockedIndex();
  GetMaxCityLevelUnlockedIndex();
  GetMaxParkingLevelUnlockedIndex();
  Click();
}

void MainMenu::CheckLevelsStatus() {
  auto* game = GameManager::Instance();
  if (!game) return;
  MarkLevels(game->HillLevelsDataList, HillLevels);
  MarkLevels(game->OffroadLevelsDataList, OffroadLevels);
  MarkLevels(game->CityLevelsDataList, CityLevels);
  MarkLevels(game->ParkingLevelsDataList, ParkingLevels);
}

// Counts unlocked records from the start and stops at the first locked one. With levels 1 and 2
// open, 3 locked and 4 open, k ends at 2 and the result is index 1, which is level 2; level 4 is
// not reached.
int MainMenu::SelectHighestUnlocked(const std::vector<LevelItemRef>& records, const ObjectList& buttons,
                                    LevelItemRef& selected) {
  int k = 0;
  while (k < static_cast<int>(buttons.size()) && k < static_cast<int>(records.size()) &&
         !records[static_cast<std::size_t>(k)]->IsLocked)
    ++k;
  // Level 1 is never locked; a faulty store that locked it still leaves level 1 chosen.
  const int highest = k > 0 ? k - 1 : 0;
  SetActive(Child(Item(buttons, highest), "Glow"), true);
  // With no records the result is still 0, but the earlier selection stays untouched.
  if (highest < static_cast<int>(records.size())) selected = records[static_cast<std::size_t>(highest)];
  return highest;
}

// Keeps a zero-based index, so 0 means level 1, while the button handlers take one-based level
// numbers. The same call replaces the game's selected hill level through the reference argument.
void MainMenu::GetMaxHillLevelUnlockedIndex() {
  if (auto* game = GameManager::Instance())
    MaxHillLevelUnlockedIndex = SelectHighestUnlocked(game->HillLevelsDataList, HillLevels, game->SelectedHillLevel);
}

void MainMenu::GetMaxOffroadLevelUnlockedIndex() {
  if (auto* game = GameManager::Instance())
    MaxOffroadLevelUnlockedIndex =
        SelectHighestUnlocked(game->OffroadLevelsDataList, OffroadLevels, game->SelectedOffroadLevel);
}

void MainMenu::GetMaxCityLevelUnlockedIndex() {
  if (auto* game = GameManager::Instance())
    MaxCityLevelUnlockedIndex = SelectHighestUnlocked(game->CityLevelsDataList, CityLevels, game->SelectedCityLevel);
}

void MainMenu::GetMaxParkingLevelUnlockedIndex() {
  if (auto* game = GameManager::Instance())
    MaxParkingLevelUnlockedIndex =
        SelectHighestUnlocked(game->ParkingLevelsDataList, ParkingLevels, game->SelectedParkingLevel);
}

// The level is one-based: level 3 becomes index 2. Level 0, or one beyond either list, is logged
// and the current selection and glow stay.
void MainMenu::SelectLevel(int level, const std::vector<LevelItemRef>& records, const ObjectList& buttons,
                           LevelItemRef& selected) {
  const int index = level - 1;
  if (index < 0 || index >= static_cast<int>(records.size()) || index >= static_cast<int>(buttons.size())) {
    Log("MainMenu: no level " + std::to_string(level) + " on this panel");
    Click();
    return;
  }
  selected = records[static_cast<std::size_t>(index)];
  // Every glow goes off before the chosen one goes on, because the previous choice is not
  // remembered here.
  for (auto& button : buttons) SetActive(Child(button.Get(), "Glow"), false);
  SetActive(Child(Item(buttons, index), "Glow"), true);
  Click();
}

void MainMenu::OnHillLevelButtonClick(int level) {
  if (auto* game = GameManager::Instance()) SelectLevel(level, game->HillLevelsDataList, HillLevels, game->SelectedHillLevel);
}

void MainMenu::OnOffroadLevelButtonClick(int level) {
  if (auto* game = GameManager::Instance())
    SelectLevel(level, game->OffroadLevelsDataList, OffroadLevels, game->SelectedOffroadLevel);
}

void MainMenu::OnCityLevelButtonClick(int level) {
  if (auto* game = GameManager::Instance()) SelectLevel(level, game->CityLevelsDataList, CityLevels, game->SelectedCityLevel);
}

void MainMenu::OnParkingLevelButtonClick(int level) {
  if (auto* game = GameManager::Instance())
    SelectLevel(level, game->ParkingLevelsDataList, ParkingLevels, game->SelectedParkingLevel);
}

void MainMenu::OnLevelSelectionPlayButtonClick() {
  Click();
  StartRoutine(Loading());
}

// Runs as a routine so that the menu keeps updating while the ad shows. If no mode flag is set
// there is no panel to slide out, and loading goes on without the slide.
platform::Routine MainMenu::Loading() {
  if (auto* game = GameManager::Instance())
    if (auto* panel = CurrentLevelsPanel(*game)) AdjustPanel(LoadingPanel.Get(), panel);
  AdsManager::Instance()->ShowInterstitial();
  // The scene must not change before the ads manager reports that the ad is over; the two-second
  // wait starts only after that.
  platform::WaitUntil ad_over{[] { return AdsManager::Instance()->MoveOnAfterAd(); }};
  co_await ad_over;
  co_await platform::WaitRealSeconds{2.0};
  GetEngine().LoadScene("GamePlay");
}
