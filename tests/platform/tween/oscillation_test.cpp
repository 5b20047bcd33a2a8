/*
 * Checks the point lists behind shake and punch tweens and the sampling between their points.
 * SegmentCount sets how many swings fit a duration, the build functions return one point more than
 * that, starting and ending at zero, and SamplePath reads such a list at a progress from 0 to 1.
 * Shakes draw from the generator passed in, so the tests fix its seed; punches take none.
 */
#include "platform/tween/oscillation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

TEST(Oscillation, SwingsFollowVibratoAndDuration) {
  EXPECT_EQ(SegmentCount(2.0, 10.0f), 20);
  EXPECT_EQ(SegmentCount(1.5, 10.0f), 15);
  // 0.05 s at 10 a second is half a swing, which is raised to the minimum of 2.
  EXPECT_EQ(SegmentCount(0.05, 10.0f), 2);  // always out and back
  EXPECT_EQ(SegmentCount(1.0, 0.0f), 2);
}

TEST(Oscillation, ShakeStartsAndEndsAtRestAndKeepsWithinStrength) {
  std::mt19937 random(1);
  ShakeSettings s;
  s.duration = 2.0;
  s.strength = Vec3(3.0f, 1.0f, 0.0f);
  s.randomness = 90.0f;
  const auto path = BuildShakePath(s, random);
  // 20 segments have 21 points, since both ends count.
  ASSERT_EQ(path.size(), 21u);
  EXPECT_EQ(path.front(), Vec3(0.0f));
  EXPECT_EQ(path.back(), Vec3(0.0f));
  for (const Vec3& p : path) {
    EXPECT_LE(std::abs(p.x), 3.0f + 1e-5f);
    EXPECT_LE(std::abs(p.y), 1.0f + 1e-5f);
    EXPECT_EQ(p.z, 0.0f);  // an axis without strength never moves
  }
}

TEST(Oscillation, ShakeOnOneAxisWithoutRandomnessSwingsBackAndForthAndFades) {
  std::mt19937 random(7);
  ShakeSettings s;
  s.duration = 1.5;
  s.strength = Vec3(20.0f, 0.0f, 0.0f);
  s.randomness = 0.0f;
  const auto path = BuildShakePath(s, random);
  const int n = static_cast<int>(path.size()) - 1;
  ASSERT_EQ(n, 15);
  for (int i = 1; i < n; ++i) {
    // The rest points at both ends are skipped, so the fade runs over n - 1 = 14 steps: full 20 at
    // i = 1, and 20 * 1 / 14, about 1.43, at i = 14.
    EXPECT_NEAR(std::abs(path[i].x), 20.0f * static_cast<float>(n - i) / static_cast<float>(n - 1), 1e-4f) << i;
    if (i > 1) {
      // A negative product means that neighbouring points lie on opposite sides of rest.
      EXPECT_LT(path[i].x * path[i - 1].x, 0.0f) << "swing " << i << " keeps its side";
    }
  }

  s.fadeOut = false;
  const auto steady = BuildShakePath(s, random);
  for (std::size_t i = 1; i + 1 < steady.size(); ++i) EXPECT_NEAR(std::abs(steady[i].x), 20.0f, 1e-4f) << i;
}

TEST(Oscillation, RandomnessBoundsTheTurnOfEachSwing) {
  for (float randomness : {0.0f, 45.0f, 180.0f}) {
    SCOPED_TRACE(randomness);
    std::mt19937 random(3);
    ShakeSettings s;
    s.duration = 4.0;
    s.strength = Vec3(1.0f);
    s.randomness = randomness;
    s.fadeOut = false;
    const auto path = BuildShakePath(s, random);
    float widest = 0.0f;
    // Starts at 2 and stops before the last point because the rest points are zero vectors, which
    // can't be normalized.
    for (std::size_t i = 2; i + 1 < path.size(); ++i) {
      // The previous swing is negated, so 0 degrees means straight back through rest and the angle
      // is the turn away from that.
      const float cosine = glm::dot(glm::normalize(path[i]), -glm::normalize(path[i - 1]));
      // Rounding can push the cosine a hair past 1, where acos gives nan. The slack below is
      // needed because acos is steep there: an error of 1e-7 reads as about 0.026 degrees.
      const float degrees = glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
      EXPECT_LE(degrees, randomness + 0.05f);
      widest = std::max(widest, degrees);
    }
    if (randomness > 0.0f) {
      EXPECT_GT(widest, randomness * 0.5f) << "the turns should use the allowance";
    }
  }
}

TEST(Oscillation, ShakeRepeatsForTheSameSeedOnly) {
  ShakeSettings s;
  // Building a path advances its generator, so a repeat needs a second one with the same seed.
  std::mt19937 a(42), b(42), c(43);
  const auto pa = BuildShakePath(s, a);
  EXPECT_EQ(pa, BuildShakePath(s, b));
  EXPECT_NE(pa, BuildShakePath(s, c));
}

TEST(Oscillation, PunchSwingsOutFirstAndBacksOffByElasticity) {
  PunchSettings s;
  s.duration = 0.8;
  s.punch = Vec3(20.0f, 0.0f, 0.0f);
  auto path = BuildPunchPath(s);
  ASSERT_EQ(path.size(), 9u);
  EXPECT_EQ(path[0], Vec3(0.0f));
  EXPECT_EQ(path[1], Vec3(20.0f, 0.0f, 0.0f));
  EXPECT_LT(path[2].x, 0.0f);
  EXPECT_GT(path[3].x, 0.0f);
  EXPECT_LT(std::abs(path[3].x), std::abs(path[1].x));
  EXPECT_EQ(path.back(), Vec3(0.0f));

  s.elasticity = 0.0f;
  path = BuildPunchPath(s);
  // Even points are the swings back, which zero elasticity holds at rest.
  for (std::size_t i = 2; i < path.size(); i += 2) EXPECT_EQ(path[i].x, 0.0f) << "never past the rest value";
}

TEST(Oscillation, SamplesBetweenPoints) {
  const std::vector<Vec3> path{Vec3(0.0f), Vec3(4.0f, 0.0f, 0.0f), Vec3(0.0f)};
  // Two segments put progress 0.25 at half of the first one, so halfway from 0 to 4.
  EXPECT_EQ(SamplePath(path, 0.25f), Vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(SamplePath(path, 0.5f), Vec3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(SamplePath(path, 1.0f), Vec3(0.0f));
  EXPECT_EQ(SamplePath(path, 1.7f), Vec3(0.0f));
  EXPECT_EQ(SamplePath(path, -1.0f), Vec3(0.0f));
}

}  // namespace
}  // namespace platform
