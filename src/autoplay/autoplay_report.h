#pragma once
// What one autoplayed level came to: how it ended, what stopped it, where the rig was and how
// long it took on the level's timer.
#include <string>

#include "platform/engine/math.h"

struct AutoplayReport {
  enum class Outcome { Completed, Failed, TimesUp, Stuck, Broken };

  Outcome outcome = Outcome::Broken;
  std::string level;  // "Hill 07"
  std::string rig;    // "Truck4 + Trailer2"
  std::string stage;  // what the autoplay was doing at the end: "coupling", "driving (point 12 of 41)"
  std::string cause;  // what stopped it; empty when completed
  platform::Vec3 where{0.0f};  // the truck, at the end
  float speed_kmh = 0.0f;      // and how fast it went then
  double level_seconds = 0.0;  // on the level timer: engine start to the end, scaled time
  double walk_seconds = 0.0;   // scene start to engine start
  bool walked = false;         // the level began on foot
  int time_limit = 0;          // the level's TimeSeconds
  int reward = 0;              // what completing it pays
  std::string cargo;           // the load chosen

  bool Completed() const { return outcome == Outcome::Completed; }
  // The share of the time limit used, 0..1 (and more once over).
  double TimeShare() const { return time_limit > 0 ? level_seconds / time_limit : 0.0; }
  // One line: "Hill 07 with Truck4 + Trailer2: completed in 143.2 s of 300 s (48%)", or what
  // stopped it, where and when.
  std::string Describe() const;
};

const char* OutcomeName(AutoplayReport::Outcome outcome);
