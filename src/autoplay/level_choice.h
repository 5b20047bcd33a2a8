#pragma once
// A level and a rig to play, as a script or the command line names them, and starting it the
// way the menu does: the selections go to GameManager and the level scene loads.
//   Hill 7 Truck4 Trailer2     (script words; mode case-insensitive, "Truck4" or "4")
//   hill:7                     (--level; truck and trailer from --truck / --trailer)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/level_mode.h"

namespace platform {
class Engine;
}

struct LevelChoice {
  LevelMode mode = LevelMode::Hill;
  int level = 1;    // 1..15
  int truck = 1;    // 1..5
  int trailer = 1;  // 1..3, pulled by trucks 3 to 5 only
};

const char* LevelModeName(LevelMode mode);
std::optional<LevelMode> LevelModeFromName(std::string_view name);

// From words MODE LEVEL [TRUCK [TRAILER]]; an error text when they do not name one.
std::optional<std::string> ParseLevelChoice(const std::vector<std::string>& words, LevelChoice& out);
// "MODE:LEVEL", as --level takes it.
std::optional<std::string> ParseLevelFlag(std::string_view text, LevelChoice& out);
std::optional<std::string> ParseRigNumber(std::string_view text, std::string_view kind, int count, int& out);

// Selects the level, truck and trailer on GameManager (stored like the showroom's choice, locks
// aside) and asks for the level scene. An error text when there is no GameManager yet.
std::optional<std::string> StartLevel(platform::Engine& engine, const LevelChoice& choice);
