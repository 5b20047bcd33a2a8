/*
 * Turns a finished autoplay report into the single line of text that the autoplay logs, naming the
 * level, the rig and the outcome, and for a run that was not completed also the place and cause.
 */
#include "autoplay/autoplay_report.h"

#include <cmath>
#include <cstdio>

const char* OutcomeName(AutoplayReport::Outcome outcome) {
  switch (outcome) {
    case AutoplayReport::Outcome::Completed: return "completed";
    case AutoplayReport::Outcome::Failed: return "failed";
    case AutoplayReport::Outcome::TimesUp: return "ran out of time";
    case AutoplayReport::Outcome::Stuck: return "got stuck";
    case AutoplayReport::Outcome::Broken: return "could not be played";
  }
  return "?";
}

std::string AutoplayReport::Describe() const {
  char timing[96];
  std::snprintf(timing, sizeof timing, "%.1f s of %d s (%.0f%%)", level_seconds, time_limit, 100.0 * TimeShare());
  std::string text = level + " with " + rig + ": " + OutcomeName(outcome);
  if (walked) {
    char walk[48];
    std::snprintf(walk, sizeof walk, " (walked to it in %.1f s)", walk_seconds);
    text += walk;
  }
  // A completed run ends here, so stage, position, speed and cause appear only for the others, as
  // in "got stuck while coupling at (1.0, 0.0, 2.0) at 0 km/h".
  if (Completed()) return text + " in " + timing;
  char at[96];
  std::snprintf(at, sizeof at, "(%.1f, %.1f, %.1f) at %.0f km/h", where.x, where.y, where.z, std::abs(speed_kmh));
  text += " while " + stage + " at " + at + ", " + timing + " in";
  if (!cause.empty()) text += ": " + cause;
  return text;
}
