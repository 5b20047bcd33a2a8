/*
 * Checks Locate, which turns elapsed time, duration, loop count and loop type into a Playhead
 * without any stored state. The table plays a one-second tween at chosen times, and a second test
 * covers a duration of zero.
 */
#include "platform/tween/timeline.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct LocateCase {
  const char* name;
  Micros elapsed;
  int loops;
  LoopType type;
  // Counted from 0, and stays on the last loop once finished: after three restarts it is 2 while
  // done is 3.
  long long loop;
  // Already turned round for ping-pong: at 1.25 s the second loop is a quarter through, so
  // progress is 1 - 0.25 = 0.75.
  double progress;
  long long done;
  bool finished;
};

constexpr Micros kSecond = 1'000'000;

// A one-second tween at various times.
const LocateCase kCases[] = {
    {"start", 0, 1, LoopType::Restart, 0, 0.0, 0, false},
    {"quarter", 250'000, 1, LoopType::Restart, 0, 0.25, 0, false},
    {"just before the end", kSecond - 1, 1, LoopType::Restart, 0, 0.999999, 0, false},
    {"end of a single loop", kSecond, 1, LoopType::Restart, 0, 1.0, 1, true},
    {"long after a single loop", 7 * kSecond, 1, LoopType::Restart, 0, 1.0, 1, true},
    {"second of three restarts", 1'250'000, 3, LoopType::Restart, 1, 0.25, 1, false},
    {"end of three restarts", 3 * kSecond + 5, 3, LoopType::Restart, 2, 1.0, 3, true},
    {"ping-pong going back", 1'250'000, kForever, LoopType::PingPong, 1, 0.75, 1, false},
    {"ping-pong coming out again", 2'250'000, kForever, LoopType::PingPong, 2, 0.25, 2, false},
    {"two ping-pong loops end at the start value", 2 * kSecond, 2, LoopType::PingPong, 1, 0.0, 2, true},
    {"three ping-pong loops end at the end value", 3 * kSecond, 3, LoopType::PingPong, 2, 1.0, 3, true},
    {"endless restart never finishes", 1000 * kSecond + 500'000, kForever, LoopType::Restart, 1000, 0.5, 1000, false},
    {"negative time is the start", -5, 1, LoopType::Restart, 0, 0.0, 0, false},
};

TEST(Timeline, LocatesLoopsAndProgress) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Playhead p = Locate(c.elapsed, kSecond, c.loops, c.type);
    EXPECT_EQ(p.loop, c.loop);
    EXPECT_NEAR(p.progress, c.progress, 1e-9);
    EXPECT_EQ(p.loopsDone, c.done);
    EXPECT_EQ(p.finished, c.finished);
  }
}

TEST(Timeline, ZeroDurationFinishesAtOnce) {
  const Playhead once = Locate(0, 0, 3, LoopType::Restart);
  EXPECT_TRUE(once.finished);
  EXPECT_EQ(once.loopsDone, 3);
  EXPECT_DOUBLE_EQ(once.progress, 1.0);

  // With no length there are no loops to count by dividing. An endless tween then holds progress 1
  // without finishing, whatever its loop type.
  const Playhead endless = Locate(10 * kSecond, 0, kForever, LoopType::PingPong);
  EXPECT_FALSE(endless.finished);
  EXPECT_DOUBLE_EQ(endless.progress, 1.0);
}

}  // namespace
}  // namespace platform
