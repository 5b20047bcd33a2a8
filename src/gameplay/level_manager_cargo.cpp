// The cargo choice of the rig and the City levels' guidance arrow.
#include <string>

#include "core/game_manager.h"
#include "gameplay/arrow_follow.h"
#include "gameplay/level_manager.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/scene_object.h"

namespace {

constexpr double kArrowDelaySeconds = 1.5;
constexpr const char* kParkingPoint = "ParkingPoint";

}  // namespace

// Relies on the indices left by SetTruck and SetTrailer. Truck indices 0 and 1 come with trailer
// index 3, so the trailer tests cannot match for them.
void LevelManager::ShowCargoSelectionPanel() {
  // Truck 1 shares its panel with trailer 1, truck 2 with trailer 2.
  if (SelectedTruck == 0 || SelectedTrailer == 0)
    SetShown(CargoSelectionPanel1, true);
  else if (SelectedTruck == 1 || SelectedTrailer == 1)
    SetShown(CargoSelectionPanel2, true);
  else if (SelectedTrailer == 2)
    SetShown(CargoSelectionPanel3, true);
}

// Shows the chosen load, closes the panels and starts the HUD's loading routine. An index outside
// the list is only logged; the panels still close and loading still starts.
void LevelManager::SelectCargo(int cargo) {
  const std::vector<ObjectRef>* loads = nullptr;
  // A truck with its own load is settled first, then the trailer decides. Truck Id 4 with trailer
  // Id 3 gives indices 3 and 2, so the load comes from Trailer3Cargo.
  if (SelectedTruck == 0)
    loads = &Truck1Cargo;
  else if (SelectedTruck == 1)
    loads = &Truck2Cargo;
  else if (SelectedTrailer == 2)
    loads = &Trailer3Cargo;
  else if (SelectedTrailer == 1)
    loads = &Trailer2Cargo;
  else if (SelectedTrailer == 0)
    loads = &Trailer1Cargo;
  if (loads) {
    if (cargo >= 0 && cargo < static_cast<int>(loads->size()))
      SetShown((*loads)[static_cast<std::size_t>(cargo)], true);
    else
      Log("SelectCargo: no cargo " + std::to_string(cargo) + " for this rig");
  }
  SetShown(CargoSelectionPanel1, false);
  SetShown(CargoSelectionPanel2, false);
  SetShown(CargoSelectionPanel3, false);
  if (auto* hud = PlayUI::Instance()) hud->StartRoutine(hud->CargoLoading());
  const GameManager* game = GameManager::Instance();
  if (game && game->IsCityMode) {
    SetShown(Arrow, true);
    // The arrow is shown at once but gets its target 1.5 seconds later.
    Invoke([this] { SetArrowData(); }, kArrowDelaySeconds);
  }
}

void LevelManager::SetArrowData() {
  platform::SceneObject* arrow = Arrow.Get();
  auto* follow = arrow ? arrow->GetComponent<ArrowFollow>() : nullptr;
  if (!follow) {
    Log("SetArrowData: the arrow has no ArrowFollow");
    return;
  }
  // The level index is checked before it is used: level Id 15 gives index 14, the last valid
  // entry. An index out of range or an empty entry leaves the arrow without a target.
  platform::SceneObject* layout =
      SelectedLevel >= 0 && SelectedLevel < kLevelsPerMode ? CityLevels[static_cast<std::size_t>(SelectedLevel)].Get()
                                                           : nullptr;
  // The parking point sits in the layout's parking zone, so it is looked for at any depth.
  follow->ArrowTarget = layout ? FindDescendant(*layout, kParkingPoint) : nullptr;
  follow->ArrowLookAtTarget = true;
}

void LevelManager::SetRewardAmount(int Reward) { RewardAmount = Reward; }
