#pragma once
// Shake and punch motions as paths of offsets from the rest value: the first and last point
// are zero, and the tween walks the path at its eased progress. Paths are made once per tween,
// shakes from the tween system's seeded generator, so a run is repeatable.
#include <random>
#include <vector>

#include "platform/engine/math.h"

namespace platform {

struct ShakeSettings {
  double duration = 1.0;        // seconds
  Vec3 strength{1.0f};          // largest offset on each axis; a zero axis never moves
  float vibrato = 10.0f;        // direction changes per second
  float randomness = 90.0f;     // degrees (0..180) by which each swing may turn from straight back
  bool snapping = false;        // the tweened value is rounded to whole units
  bool fadeOut = true;          // the swings shrink to nothing by the end
};

struct PunchSettings {
  double duration = 1.0;
  Vec3 punch{1.0f};             // the first swing, the largest
  float vibrato = 10.0f;        // swings per second
  float elasticity = 1.0f;      // 0..1: how far the back swings go past the rest value
};

// Swings over a duration: at least two segments so every motion goes out and back.
int SegmentCount(double duration, float vibrato);

std::vector<Vec3> BuildShakePath(const ShakeSettings& settings, std::mt19937& random);
std::vector<Vec3> BuildPunchPath(const PunchSettings& settings);

// The offset at progress 0..1 (clamped) along the path, linear between its points.
Vec3 SamplePath(const std::vector<Vec3>& path, float progress);

}  // namespace platform
