#pragma once
// The level proof: levels played by the autoplay, each checked as a player's completion must
// come out — done within four fifths of its time limit, with no failure and no load lost, and
// the saved game then holding the next level unlocked, the level completed and its reward
// paid. A failure names the level, the rig, where the rig was and what stopped it.
#include <functional>
#include <string>
#include <vector>

#include "autoplay/autoplay_report.h"
#include "game/level_session.h"

namespace platform {
class Engine;
}

struct ProvenLevel {
  AutoplayReport report;
  std::vector<std::string> problems;  // empty: proven
  bool Proven() const { return problems.empty(); }
  // "Hill 07 with Truck4 + Trailer2: 143.2 s of 300 s (48%), margin 96.8 s, reward 560 paid, Level8 unlocked"
  std::string Describe() const;
};

// The share of a level's time limit the proof allows.
inline constexpr double kProofTimeShare = 0.8;

// Plays the level from the choice, with the engine's frames run by frame(); timeout in
// simulated seconds. The choice's level is opened as --level does.
ProvenLevel ProveLevel(platform::Engine& engine, const LevelChoice& choice, const std::function<void()>& frame,
                       double timeout_seconds);
