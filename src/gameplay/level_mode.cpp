/*
 * Reduces GameManager's mode flags to one LevelMode, then switches on that value to pick the
 * matching selected level, so the mode and its level come from the same decision.
 */
#include "gameplay/level_mode.h"

#include "core/game_manager.h"

LevelMode ActiveMode(const GameManager& game) {
  // With both IsHillMode and IsCityMode set, the result is Hill.
  if (game.IsOffroadMode) return LevelMode::Offroad;
  if (game.IsHillMode) return LevelMode::Hill;
  if (game.IsCityMode) return LevelMode::City;
  if (game.IsParkingMode) return LevelMode::Parking;
  return LevelMode::None;
}

LevelItemRef SelectedLevelOf(const GameManager& game) {
  switch (ActiveMode(game)) {
    case LevelMode::Offroad: return game.SelectedOffroadLevel;
    case LevelMode::Hill: return game.SelectedHillLevel;
    case LevelMode::City: return game.SelectedCityLevel;
    case LevelMode::Parking: return game.SelectedParkingLevel;
    case LevelMode::None: break;
  }
  return nullptr;
}
