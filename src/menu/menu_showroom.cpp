// The showroom's controls: the arrows that browse trucks and trailers with wrap-around, buying
// a locked one with coins, and the Play buttons that confirm the rig.
#include <string>

#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "menu/main_menu.h"
#include "menu/menu_objects.h"
#include "platform/engine/preference_store.h"
#include "platform/ui/widgets.h"

using menu_objects::SetActive;

namespace {

// Steps an index by value; past either end it goes round to the other.
int Wrap(int index, int value, std::size_t count) {
  // With five vehicles, 4 + 1 gives 0 and 0 - 1 gives 4. A longer step does not carry its
  // remainder over: 3 + 4 also gives 0.
  const int next = index + value;
  // The cast keeps the comparison signed; against an unsigned count, -1 would look huge and return
  // 0 instead of the last index.
  if (next >= static_cast<int>(count)) return 0;
  if (next < 0) return static_cast<int>(count) - 1;
  return next;
}

// Null for an index outside the list, which covers the 0 or -1 that Wrap yields for an empty one.
VehicleItemRef At(const std::vector<VehicleItemRef>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

void MainMenu::UpdateSelectedTruckIndex(int value) {
  if (auto* game = GameManager::Instance()) SelectedTruckIndex = Wrap(SelectedTruckIndex, value, game->TrucksDataList.size());
}

void MainMenu::UpdateSelectedTrailerIndex(int value) {
  if (auto* game = GameManager::Instance())
    SelectedTrailerIndex = Wrap(SelectedTrailerIndex, value, game->TrailersDataList.size());
}

// The old model is hidden while the index still points at it, and SelectedTruck is set before the
// new one is shown. A locked truck becomes SelectedTruck too, which is how the Buy button knows
// what to sell.
void MainMenu::BrowseTruck(int step) {
  if (auto* game = GameManager::Instance()) {
    HideTruckOnStand();
    UpdateSelectedTruckIndex(step);
    game->SelectedTruck = At(game->TrucksDataList, SelectedTruckIndex);
    ShowTruckOnStand();
  }
  Click();
}

void MainMenu::BrowseTrailer(int step) {
  if (auto* game = GameManager::Instance()) {
    HideTrailerOnStand();
    UpdateSelectedTrailerIndex(step);
    game->SelectedTrailer = At(game->TrailersDataList, SelectedTrailerIndex);
    ShowTrailerOnStand();
  }
  Click();
}

void MainMenu::OnTruckSelectionLeftArrowButtonClicked() { BrowseTruck(-1); }
void MainMenu::OnTruckSelectionRightArrowButtonClicked() { BrowseTruck(1); }
void MainMenu::OnTrailerSelectionLeftArrowButtonClicked() { BrowseTrailer(-1); }
void MainMenu::OnTrailerSelectionRightArrowButtonClicked() { BrowseTrailer(1); }

void MainMenu::OnBuyTruckButtonClicked() {
  Click();
  auto* game = GameManager::Instance();
  if (!game || !game->SelectedTruck) return;
  VehicleItem& truck = *game->SelectedTruck;
  // A truck already owned ends here, so a second press cannot charge for it again.
  if (!truck.IsLocked) return;
  // Having exactly the price is enough: 500 coins buy a truck that costs 500.
  if (game->Currency < truck.Price) return;
  // The lock flag is filed under the truck's name, so renaming a catalogue truck would lose track
  // of its purchase.
  pref_keys::Write(Prefs(), truck.Name, pref_keys::kIsLocked, 0);
  Prefs().Save();
  truck.IsLocked = false;
  game->UpdateCurrencyStatus(-truck.Price);
  game->UpdateSelectedTruckIndex(SelectedTruckIndex);
  // Must follow the currency update, since the label is filled from the stored balance.
  ShowStoredBalance();
  SetActive(PlayButtonOnTruckSelection, true);
  SetActive(BuyButtonOnTruckSelection, false);
  ShowNotification(NewTruckUnlocked.Get());
}

// Takes the same steps in the same order as the truck purchase, so a change to one normally
// belongs in the other.
void MainMenu::OnBuyTrailerButtonClicked() {
  Click();
  auto* game = GameManager::Instance();
  if (!game || !game->SelectedTrailer) return;
  VehicleItem& trailer = *game->SelectedTrailer;
  if (!trailer.IsLocked) return;
  if (game->Currency < trailer.Price) return;
  pref_keys::Write(Prefs(), trailer.Name, pref_keys::kIsLocked, 0);
  Prefs().Save();
  trailer.IsLocked = false;
  game->UpdateCurrencyStatus(-trailer.Price);
  game->UpdateSelectedTrailerIndex(SelectedTrailerIndex);
  ShowStoredBalance();
  SetActive(PlayButtonOnTrailerSelection, true);
  SetActive(BuyButtonOnTrailerSelection, false);
  ShowNotification(NewTrailerUnlocked.Get());
}

void MainMenu::OnTruckSelectionPlayClick() {
  auto* game = GameManager::Instance();
  // Trucks with an Id below 3 skip the trailer showroom and go straight to mode selection. Others,
  // and a missing selection, go on to the trailers, where the truck model makes way for the
  // trailer on the stand.
  if (game && game->SelectedTruck && game->SelectedTruck->Id < 3) {
    SetActive(AnimatedCamera, true);
    SetActive(RotatingCamera, false);
    AdjustPanel(ModeSelectionPanel.Get(), TruckSelectionPanel.Get());
  } else {
    AdjustPanel(TrailerSelectionPanel.Get(), TruckSelectionPanel.Get());
    HideTruckOnStand();
    ShowTrailerOnStand();
  }
  Click();
}

void MainMenu::OnTrailerSelectionPlayClick() {
  AdjustPanel(ModeSelectionPanel.Get(), TrailerSelectionPanel.Get());
  Click();
  SetActive(AnimatedCamera, true);
  SetActive(RotatingCamera, false);
}
