/*
 * Draws integers from a half-open range.
 */
#include "platform/os/random_source.h"

namespace platform {

int RandomSource::Range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // The distribution includes both ends: Range(0, 3) draws from 0 to 2.
  return std::uniform_int_distribution<int>(min, max_exclusive - 1)(engine_);
}

}  // namespace platform
