/*
 * Checks that equal seeds repeat their draws and that ranges exclude their upper end.
 */
#include <gtest/gtest.h>

#include "platform/os/random_source.h"

namespace {

TEST(RandomSource, SeededDrawsRepeat) {
  platform::RandomSource a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

TEST(RandomSource, StaysInTheHalfOpenRangeAndReachesBothEnds) {
  platform::RandomSource random(7);
  int seen[3] = {};
  for (int i = 0; i < 3000; ++i) {
    const int v = random.Range(-1, 2);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 2);
    ++seen[v + 1];
  }
  // 3000 draws over three values average 1000 each, so 800 leaves ample room.
  for (int count : seen) EXPECT_GT(count, 800);
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

}  // namespace
