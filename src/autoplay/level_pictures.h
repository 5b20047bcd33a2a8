#pragma once
// Pictures of autoplayed levels, for a person to look at: each level seen from straight
// above, its route drawn in yellow and the path the truck really drove in red, the start and
// the parking zone marked and a caption of how it went; fifteen to a sheet.
//
// The paths come from a headless run (prove-levels ... paths=FILE writes one JSON line per
// level); the pictures need a window (under Xvfb, Mesa's software renderer draws them).
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}
class LevelRun;
struct AutoplayReport;
struct LevelChoice;

// One line of a paths file: the level, the rig, the outcome, the route and the path driven.
nlohmann::json PathsLine(const LevelChoice& choice, const AutoplayReport& report, const LevelRun& run);

// Draws every level of the paths file from above and writes them as one sheet (PNG). frame()
// runs one frame of the loop. An error text when it cannot (no window, a bad file).
std::optional<std::string> DrawLevelSheet(platform::Engine& engine, const std::filesystem::path& paths,
                                          const std::filesystem::path& sheet, const std::function<void()>& frame);
