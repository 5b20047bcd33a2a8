/*
 * Turns played time into a loop index and a progress by integer division, then mirrors the
 * progress on odd ping-pong loops.
 */
#include "platform/tween/timeline.h"

namespace platform {

Playhead Locate(Micros elapsed, Micros duration, int loops, LoopType type) {
  Playhead p;
  if (elapsed < 0) elapsed = 0;
  const bool forever = loops == kForever;
  const long long count = forever ? 0 : (loops < 1 ? 1 : loops);

  long long loop;
  double within;
  if (duration <= 0) {
    // Nothing to play: finite tweens end at once, endless ones sit at their end value.
    loop = forever ? 0 : count;
    within = 0.0;
  } else {
    loop = elapsed / duration;
    within = static_cast<double>(elapsed % duration) / static_cast<double>(duration);
  }

  if (!forever && loop >= count) {
    // A finished tween stays on its last loop instead of entering the next. Two ping-pong loops
    // end on loop 1, which runs backwards, so the final progress is 0.
    p.finished = true;
    p.loop = count - 1;
    p.loopsDone = count;
    within = 1.0;
  } else {
    p.loop = loop;
    p.loopsDone = loop;
    if (duration <= 0) within = 1.0;
  }
  const bool backwards = type == LoopType::PingPong && (p.loop % 2 == 1);
  p.progress = backwards ? 1.0 - within : within;
  return p;
}

}  // namespace platform
