#pragma once
// Opening one level directly, as a player reaches it through the menu: the loading scene's
// singletons (GameManager, SoundManager, AdsManager), GameManager's selections of mode, level,
// truck and trailer, the walk-mode setting, then the level scene "GamePlay". Used by the
// command line (--level), tests, benchmarks and the contact-sheet tool.
#include <optional>
#include <string>
#include <string_view>

#include "gameplay/level_mode.h"

namespace platform {
class Engine;
}  // namespace platform

struct LevelChoice {
  LevelMode mode = LevelMode::Hill;
  int level = 1;    // 1..15
  int truck = 1;    // truck Id, 1..5
  int trailer = 1;  // trailer Id, 1..3 (trucks 3 to 5 pull it)
  bool on_foot = false;  // the level starts with the walk to the truck
};

// "Hill:3", "offroad:12", "City:1", "Parking:15" (mode names in any case); nullopt otherwise.
std::optional<LevelChoice> ParseLevelChoice(std::string_view text);
// "Hill 3" for a choice, as labels show it.
std::string LevelLabel(const LevelChoice& choice);
const char* ModeName(LevelMode mode);

// Makes the choice and loads "GamePlay" now. Loads "Loading" first when the singletons are
// not there yet, and runs one frame so GameManager fills its catalogue. Throws
// std::invalid_argument for a choice outside the catalogue and SceneError for a faulty scene.
void OpenLevel(platform::Engine& engine, const LevelChoice& choice);
