#pragma once
// Where a looping tween stands after some time: which loop, how far into it, and which way.
#include "platform/engine/time.h"

namespace platform {

// Repeat without end.
inline constexpr int kForever = -1;

enum class LoopType {
  Restart,   // every loop runs from the start value to the end value
  PingPong,  // every second loop runs back from the end value to the start value
};

struct Playhead {
  long long loop = 0;        // index of the loop being played (the last one once finished)
  double progress = 0.0;     // 0..1 from the start value toward the end value, before easing
  long long loopsDone = 0;   // loops completed so far
  bool finished = false;
};

// elapsed: time played since the tween started (after its delay). loops: a count >= 1 or
// kForever. A zero duration finishes every loop at once.
Playhead Locate(Micros elapsed, Micros duration, int loops, LoopType type);

}  // namespace platform
