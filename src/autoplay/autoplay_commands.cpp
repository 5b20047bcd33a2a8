#include "autoplay/autoplay_commands.h"

#include <charconv>
#include <iostream>

#include "autoplay/level_autoplay.h"
#include "core/game_manager.h"
#include "game/level_session.h"
#include "platform/script/script_runner.h"

namespace {

using Result = platform::ScriptRunner::Result;

constexpr double kStartSeconds = 10.0;
constexpr double kLevelSeconds = 900.0;    // longer than any level's timer, walk and ads included

// "Truck4" or "4", from 1 to count.
std::optional<int> RigNumber(const std::string& text, const std::string& kind, int count) {
  std::string digits = text.rfind(kind, 0) == 0 ? text.substr(kind.size()) : text;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > count) return std::nullopt;
  return value;
}

Result ReadChoice(const std::vector<std::string>& args, LevelChoice& out) {
  auto choice = ParseLevelChoice(args[0]);
  if (!choice) return "not a level: " + args[0] + " (MODE:N, e.g. Hill:7)";
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "on-foot") {
      choice->on_foot = true;
    } else if (auto truck = RigNumber(args[i], "Truck", 5); truck && i == 1) {
      choice->truck = *truck;
    } else if (auto trailer = RigNumber(args[i], "Trailer", 3); trailer && i == 2) {
      choice->trailer = *trailer;
    } else {
      return "not a truck, trailer or on-foot: " + args[i];
    }
  }
  out = *choice;
  return std::nullopt;
}

std::optional<double> Seconds(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

void AddAutoplayScriptCommands(platform::ScriptRunner& runner) {
  runner.AddCommand("play-level", 1, 4, [](platform::ScriptContext& c) -> Result {
    LevelChoice choice;
    if (auto error = ReadChoice(c.Line().args, choice)) return error;
    // The game state is there once the loading scene's GameManager has filled its catalogue.
    c.FramesUntil([] { return !GameManager::Instance() || !GameManager::Instance()->TrucksDataList.empty(); },
                  kStartSeconds);
    try {
      OpenLevel(c.GetEngine(), choice);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::nullopt;
  }, "play-level MODE:N [TRUCK [TRAILER]] [on-foot]");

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
