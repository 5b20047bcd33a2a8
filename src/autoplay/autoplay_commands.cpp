#include "autoplay/autoplay_commands.h"

#include <charconv>
#include <iostream>

#include "autoplay/level_autoplay.h"
#include "autoplay/level_choice.h"
#include "core/game_manager.h"
#include "gameplay/level_manager.h"
#include "platform/script/script_runner.h"

namespace {

using Result = platform::ScriptRunner::Result;

constexpr double kStartSeconds = 30.0;     // for the game state and the level scene to be there
constexpr double kLevelSeconds = 900.0;    // longer than any level's timer, walk and ads included

std::optional<double> Seconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

void AddAutoplayScriptCommands(platform::ScriptRunner& runner) {
  runner.AddCommand("play-level", 2, 4, [](platform::ScriptContext& c) -> Result {
    LevelChoice choice;
    if (auto error = ParseLevelChoice(c.Line().args, choice)) return error;
    if (!c.FramesUntil([] { return GameManager::Instance() && !GameManager::Instance()->TrucksDataList.empty(); },
                       kStartSeconds))
      return "no game state to start a level from";
    const LevelManager* before = LevelManager::Instance();
    if (auto error = StartLevel(c.GetEngine(), choice)) return error;
    platform::Engine& engine = c.GetEngine();
    if (!c.FramesUntil([&] {
          const LevelManager* now = LevelManager::Instance();
          return now && now != before && engine.ActiveSceneName() == "GamePlay";
        }, kStartSeconds))
      return engine.LastSceneError() ? *engine.LastSceneError() : "the level scene did not load";
    return std::nullopt;
  }, "play-level MODE LEVEL [TRUCK [TRAILER]]");

  runner.AddCommand("autoplay", 0, 1, [](platform::ScriptContext& c) -> Result {
    double timeout = kLevelSeconds;
    if (!c.Line().args.empty()) {
      auto seconds = Seconds(c.Line().args[0]);
      if (!seconds) return "not a number of seconds: " + c.Line().args[0];
      timeout = *seconds;
    }
    LevelAutoplay& autoplay = LevelAutoplay::Of(c.GetEngine());
    const int played = autoplay.LevelsPlayed();
    if (!c.FramesUntil([&] { return autoplay.LevelsPlayed() > played; }, timeout))
      return "the level did not end within " + std::to_string(static_cast<int>(timeout)) + " s";
    const AutoplayReport& report = *autoplay.LastReport();
    std::cout << "autoplay: " << report.Describe() << std::endl;
    if (!report.Completed()) return report.Describe();
    return std::nullopt;
  }, "autoplay [TIMEOUT]");
}
