/*
 * Plays one level through the autoplay and compares what the report says with what the saved game
 * holds afterwards. ProveLevel notes the coins and the next level's lock before it opens the
 * level, runs frames until the autoplay has counted one more level, and then checks. Trouble that
 * leaves nothing to check returns at once; the later checks add up, so one run can list several
 * problems.
 */
#include "autoplay/level_proof.h"

#include <cstdio>
#include <exception>

#include "autoplay/level_autoplay.h"
#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "platform/engine/engine.h"

std::string ProvenLevel::Describe() const {
  if (!Proven()) {
    std::string text = report.level + " with " + report.rig + ": NOT PROVEN";
    for (const auto& p : problems) text += "\n    " + p;
    return text;
  }
  char line[200];
  // The margin is measured against the allowed share, not the full limit: 150 s of a 200 s limit
  // leaves 0.8 * 200 - 150 = 10 s. A text too long for the buffer is cut.
  std::snprintf(line, sizeof line, "%s with %s: %.1f s of %d s (%.0f%%), margin %.1f s, reward %d paid",
                report.level.c_str(), report.rig.c_str(), report.level_seconds, report.time_limit,
                100.0 * report.TimeShare(), kProofTimeShare * report.time_limit - report.level_seconds, report.reward);
  return line;
}

ProvenLevel ProveLevel(platform::Engine& engine, const LevelChoice& choice, const std::function<void()>& frame,
                       double timeout_seconds) {
  ProvenLevel out;
  // This name and the rig's serve the early returns; once the level has ended, the autoplay's own
  // report replaces them.
  out.report.level = std::string(ModeName(choice.mode)) + " " + (choice.level < 10 ? "0" : "") + std::to_string(choice.level);
  out.report.rig = "Truck" + std::to_string(choice.truck) + (choice.truck >= 3 ? " + Trailer" + std::to_string(choice.trailer) : "");
  // The game state comes with the loading scene.
  for (int i = 0; i < 120 && !(GameManager::Instance() && !GameManager::Instance()->TrucksDataList.empty()); ++i) frame();
  const GameManager* game = GameManager::Instance();
  const auto* levels = game ? LevelsOf(*game, choice.mode) : nullptr;
  if (!levels || static_cast<int>(levels->size()) < choice.level) {
    out.problems.push_back("no game state holding this level");
    return out;
  }
  platform::PreferenceStore& store = engine.Prefs();
  const std::string name = (*levels)[static_cast<std::size_t>(choice.level - 1)]->Name;
  // The choice is 1-based, so its number used as an index already points at the next level. For
  // the last level there is none, and the unlocking check is skipped.
  const bool last = choice.level >= static_cast<int>(levels->size());
  const std::string next = last ? "" : (*levels)[static_cast<std::size_t>(choice.level)]->Name;
  // Read before the level opens, because playing it changes the store.
  const int coins = pref_keys::Read(store, pref_keys::kCurrency);
  const bool next_was_locked = !last && pref_keys::Read(store, next, pref_keys::kIsLocked) == 1;

  LevelAutoplay& autoplay = LevelAutoplay::Of(engine);
  // The end of this run shows as a change in the count, so LastReport is read only after the count
  // has moved.
  const int played = autoplay.LevelsPlayed();
  try {
    OpenLevel(engine, choice);
  } catch (const std::exception& e) {
    out.problems.push_back(std::string("the level does not open: ") + e.what());
    return out;
  }
  const platform::Micros deadline = engine.Time().RealNow() + platform::SecondsToMicros(timeout_seconds);
  while (autoplay.LevelsPlayed() == played && engine.Time().RealNow() < deadline && !engine.QuitRequested()) frame();
  if (autoplay.LevelsPlayed() == played) {
    out.problems.push_back("the level did not end within " + std::to_string(static_cast<int>(timeout_seconds)) + " s");
    return out;
  }
  out.report = *autoplay.LastReport();
  const AutoplayReport& r = out.report;
  // The time, reward and store checks hold for a completed level only.
  if (!r.Completed()) {
    out.problems.push_back(r.Describe());
    return out;
  }
  // With a 300 s limit, exactly 240 s still passes; only more is a problem.
  if (r.level_seconds > kProofTimeShare * r.time_limit) {
    char text[160];
    std::snprintf(text, sizeof text, "took %.1f s, more than four fifths of its %d s", r.level_seconds, r.time_limit);
    out.problems.push_back(text);
  }
  if (r.reward <= 0) out.problems.push_back("it pays no reward");
  // Compares the growth, not the total: 1000 coins before and 1560 after must match a reward of
  // 560.
  const int paid = pref_keys::Read(store, pref_keys::kCurrency) - coins;
  if (paid != r.reward)
    out.problems.push_back("the saved game's coins grew by " + std::to_string(paid) + ", not the reward " +
                           std::to_string(r.reward));
  if (!last && pref_keys::Read(store, next, pref_keys::kIsLocked) != 0)
    out.problems.push_back("the saved game does not hold " + next + " unlocked");
  // Asked only if the next level was locked at the start, so neither a replay with it already open
  // nor the last level is held to this.
  if (next_was_locked && pref_keys::Read(store, name, pref_keys::kIsCompleted) != 1)
    out.problems.push_back("the saved game does not hold " + name + " completed");
  return out;
}
