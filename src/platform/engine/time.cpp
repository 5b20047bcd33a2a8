/*
 * Moves engine time on by one real delta per frame, deriving the scaled delta from it, and reads
 * the monotonic clock in microseconds.
 */
#include "platform/engine/time.h"

#include <chrono>
#include <cmath>

namespace platform {

void TimeState::Advance(Micros real_delta) {
  if (real_delta < 0) real_delta = 0;
  real_delta_ = real_delta;
  real_now_ += real_delta;
  // At scale 1 the integer passes through unrounded.
  scaled_delta_ = time_scale_ == 1.0f ? real_delta
                                      : static_cast<Micros>(std::llround(static_cast<double>(real_delta) * time_scale_));
  scaled_now_ += scaled_delta_;
  ++frame_count_;
}

Micros SteadyClock::Now() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
