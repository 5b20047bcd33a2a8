/*
 * Adds the script commands that open, play, prove, picture and soak levels. Each handler checks
 * its words with the small parsers at the top, then lets the game run frame by frame through the
 * script context, and returns an error text or nullopt for success. Autoplay and soak share the
 * engine's one LevelAutoplay and notice the end of a level by its LevelsPlayed counter going up;
 * only then do they read the last report.
 */
#include "autoplay/autoplay_commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "autoplay/level_autoplay.h"
#include "autoplay/level_pictures.h"
#include "autoplay/level_proof.h"
#include "core/game_manager.h"
#include "game/level_session.h"
#include "platform/os/process_memory.h"
#include "platform/script/script_runner.h"

namespace {

using Result = platform::ScriptRunner::Result;

// The longest play-level waits for the truck catalogue. The result of that wait is not looked at:
// the level is opened next either way, and OpenLevel's exception becomes the error.
constexpr double kStartSeconds = 10.0;
constexpr double kLevelSeconds = 900.0;    // longer than any level's timer, walk and ads included

// "Truck4" or "4", from 1 to count.
std::optional<int> RigNumber(const std::string& text, const std::string& kind, int count) {
  // With an empty kind the whole text is taken as digits, which is how level numbers and soak
  // counts are read.
  std::string digits = text.rfind(kind, 0) == 0 ? text.substr(kind.size()) : text;
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check refuses trailing text: "Truck4" gives 4, while "4x", "Truck" alone and a number
  // too big for int give nothing.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > count) return std::nullopt;
  return value;
}

// The words are positional: in "Hill:7 4 2" the 4 can only be the truck and the 2 only the
// trailer, so "Hill:7 Trailer2" is refused. out is written only when every word was understood.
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

// "Truck4+Trailer2" or "Truck1".
Result ReadRig(const std::string& text, LevelChoice& out) {
  const auto plus = text.find('+');
  // Without a plus, substr gets npos and takes the whole text, so "Truck1" works and out.trailer
  // keeps the caller's value. "Truck4+Trailer2" splits into truck 4 and trailer 2.
  auto truck = RigNumber(text.substr(0, plus), "Truck", 5);
  if (!truck) return "not a rig: " + text + " (Truck1 .. Truck5, +Trailer1 .. +Trailer3 for trucks 3 to 5)";
  out.truck = *truck;
  if (plus != std::string::npos) {
    auto trailer = RigNumber(text.substr(plus + 1), "Trailer", 3);
    if (!trailer) return "not a trailer: " + text.substr(plus + 1);
    out.trailer = *trailer;
  }
  return std::nullopt;
}

// The whole text must be a number above zero, so "30s", "0" and "-5" are refused. The soak reads
// its percentage with this too.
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
    // Counted before any frame runs, so a level that ended earlier does not satisfy the wait: from
    // 3 it waits for 4.
    const int played = autoplay.LevelsPlayed();
    if (!c.FramesUntil([&] { return autoplay.LevelsPlayed() > played; }, timeout))
      return "the level did not end within " + std::to_string(static_cast<int>(timeout)) + " s";
    const AutoplayReport& report = *autoplay.LastReport();
    std::cout << "autoplay: " << report.Describe() << std::endl;
    // A level that ended without being completed fails the command, with the same text that was
    // just printed.
    if (!report.Completed()) return report.Describe();
    return std::nullopt;
  }, "autoplay [TIMEOUT]");

  // prove-levels MODE RIG [LEVEL...] [on-foot] [paths=FILE]: the level proof (level_proof.h),
  // every level of the mode when none is named; one line per level on standard output.
  runner.AddCommand("prove-levels", 2, -1, [](platform::ScriptContext& c) -> Result {
    const auto& args = c.Line().args;
    // The level parser wants MODE:N, so "Hill" is checked as "Hill:1"; the 1 is replaced for each
    // level in the loop below.
    auto mode = ParseLevelChoice(args[0] + ":1");
    if (!mode) return "not a mode: " + args[0];
    LevelChoice choice = *mode;
    if (auto error = ReadRig(args[1], choice)) return error;
    std::vector<int> levels;
    std::string paths;
    for (std::size_t i = 2; i < args.size(); ++i) {
      if (args[i].rfind("paths=", 0) == 0) {
        paths = args[i].substr(6);
        continue;
      }
      if (args[i] == "on-foot") {
        choice.on_foot = true;
        continue;
      }
      auto level = RigNumber(args[i], "", 15);
      if (!level) return "not a level number: " + args[i];
      levels.push_back(*level);
    }
    if (levels.empty())
      for (int n = 1; n <= 15; ++n) levels.push_back(n);
    std::string unproven;
    for (int n : levels) {
      choice.level = n;
      // The proof advances the game through the callback, so its frames go through the script
      // context like those of other commands.
      const ProvenLevel proven = ProveLevel(c.GetEngine(), choice, [&c] { c.Frame(); }, kLevelSeconds);
      std::cout << "proof: " << proven.Describe() << std::endl;
      if (const LevelRun* run = LevelAutoplay::Of(c.GetEngine()).Run(); run && !paths.empty()) {
        // Opened in append mode for each level: every level adds one line of JSON, and lines from
        // earlier levels or commands stay.
        std::ofstream out(paths, std::ios::app);
        out << PathsLine(choice, proven.report, *run).dump() << "\n";
        if (!out) return "cannot write the paths to " + paths;
      }
      // An unproven level does not stop the loop; the names are gathered so that the final error
      // lists them all.
      if (!proven.Proven()) unproven += (unproven.empty() ? "" : ", ") + proven.report.level;
    }
    if (!unproven.empty()) return "not proven: " + unproven + " with " + args[1];
    return std::nullopt;
  }, "prove-levels MODE RIG [LEVEL...] [on-foot] [paths=FILE]");

  runner.AddCommand("picture-levels", 2, 2, [](platform::ScriptContext& c) -> Result {
    return DrawLevelSheet(c.GetEngine(), c.Line().args[0], c.Line().args[1], [&c] { c.Frame(); });
  }, "picture-levels PATHS SHEET.png");

  // soak N [MAX_GROWTH]: N levels one after another, from the one loaded, each left by Replay
  // and Next in turn (through the menu); the resident memory after each. With MAX_GROWTH (per
  // cent), it holds only if the memory after the first 50 levels never grows more than that.
  runner.AddCommand("soak", 1, 2, [](platform::ScriptContext& c) -> Result {
    const auto& args = c.Line().args;
    auto count = RigNumber(args[0], "", 1000000);
    if (!count) return "not a number of levels: " + args[0];
    std::optional<double> max_growth;
    if (args.size() > 1) {
      max_growth = Seconds(args[1]);
      if (!max_growth) return "not a percentage: " + args[1];
    }
    constexpr int kSettleLevels = 50;  // caches and pools fill over the first levels
    LevelAutoplay& autoplay = LevelAutoplay::Of(c.GetEngine());
    // The autopilot leaves each finished level by itself from here on, and the loop below only
    // waits and measures.
    autoplay.then = LevelAutoplay::Then::ReplayThenNext;
    const int first = autoplay.LevelsPlayed();
    double settled = 0.0, peak = 0.0, start = 0.0;
    int completed = 0;
    for (int n = 1; n <= *count; ++n) {
      // The target is counted from the start: with 2 levels played before, the third level of the
      // soak waits for a count of 5.
      if (!c.FramesUntil([&] { return autoplay.LevelsPlayed() >= first + n; }, kLevelSeconds))
        return "level " + std::to_string(n) + " of the soak did not end within " +
               std::to_string(static_cast<int>(kLevelSeconds)) + " s";
      const double mb = static_cast<double>(platform::ResidentBytes().value_or(0)) / (1024.0 * 1024.0);
      if (n == 1) start = mb;
      // A soak of 20 levels takes its settled value at level 20, one of 200 at level 50. peak
      // looks only at later levels, so it stays 0 in a soak of 50 or fewer.
      if (n == std::min(kSettleLevels, *count)) settled = mb;
      if (n > kSettleLevels) peak = std::max(peak, mb);
      if (autoplay.LastReport()->Completed()) ++completed;
      char line[64];
      std::snprintf(line, sizeof line, " | resident %.1f MB", mb);
      std::cout << "soak " << n << "/" << *count << ": " << autoplay.LastReport()->Describe() << line << std::endl;
    }
    // From 400 MB settled to a peak of 420 MB is 5%; a peak below the settled value gives a
    // negative growth. With no memory reading or no later levels the growth is 0, which also
    // avoids dividing by zero.
    const double growth = settled > 0.0 && peak > 0.0 ? 100.0 * (peak - settled) / settled : 0.0;
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "soak: %d levels, %d completed; resident %.1f MB after the first, %.1f MB after %d, at most %.1f MB "
                  "after that (%+.1f%%)",
                  *count, completed, start, settled, std::min(kSettleLevels, *count), std::max(peak, settled), growth);
    std::cout << summary << std::endl;
    // The autopilot is shared with later commands, so it is set back before the verdicts below can
    // return.
    autoplay.then = LevelAutoplay::Then::Stay;
    if (completed < *count) return std::to_string(*count - completed) + " of the soak's levels were not completed";
    // A soak of 50 levels or fewer has nothing to compare with, so the limit is not applied to it.
    if (max_growth && *count > kSettleLevels && growth > *max_growth)
      return std::string("the resident memory grew more than ") + args[1] + "% after the first levels";
    return std::nullopt;
  }, "soak N [MAX_GROWTH]");
}
