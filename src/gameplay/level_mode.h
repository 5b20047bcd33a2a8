#pragma once
// The level's game mode as one value. Every reader tests GameManager's four flags in the same
// order (Offroad, Hill, City, Parking); the first that is set decides.
#include "core/level_item.h"

class GameManager;

enum class LevelMode { None, Offroad, Hill, City, Parking };

LevelMode ActiveMode(const GameManager& game);
// The selected level of the active mode; empty with no mode or no selection.
LevelItemRef SelectedLevelOf(const GameManager& game);
