/*
 * Checks Evaluate, which maps a tween's progress to an eased value, in two ways: against values
 * worked out for a quarter and half of the way, and against rules that hold for whole groups of
 * curves. The table kCases drives every test but the mirror test, which groups the curves into in,
 * out and in-out families. A new curve needs a row in the table, and a row in the families if it
 * has all three forms.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

// One curve with its expected values at t = 0.25 and t = 0.5. For InQuad these are 0.25 * 0.25 =
// 0.0625 and 0.5 * 0.5 = 0.25.
struct EaseCase {
  Ease ease;
  float at_quarter;
  float at_half;
};

// Midpoints worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InSine, 1.0f - std::cos(std::numbers::pi_v<float> / 8.0f), 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, std::sin(std::numbers::pi_v<float> / 8.0f), std::sqrt(0.5f)},
    {Ease::InOutSine, (1.0f - std::sqrt(0.5f)) / 2.0f, 0.5f},
    {Ease::InExpo, std::exp2(-7.5f), 0.03125f},
    {Ease::OutExpo, 1.0f - std::exp2(-2.5f), 0.96875f},
    {Ease::InOutExpo, std::exp2(-5.0f) / 2.0f, 0.5f},
    {Ease::InBack, -0.0641365625f, -0.0876975f},
    {Ease::OutBack, 0.8174096875f, 1.0876975f},
    {Ease::InOutBack, -0.09968184f, 0.5f},
    {Ease::InElastic, -0.00552427f, -0.015625f},
    {Ease::OutElastic, 0.91161165f, 1.015625f},
    {Ease::InOutElastic, 0.01196944f, 0.5f},
    {Ease::InBounce, 0.02734375f, 0.234375f},
    {Ease::OutBounce, 0.47265625f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

TEST(Ease, StartsAtZeroAndEndsAtOne) {
  for (const auto& c : kCases) {
    // The enum value serves as the index, so the names must stand in the same order as the
    // enumerators.
    SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(c.ease)]);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    // Outside the tween's span the curve holds its ends.
    EXPECT_FLOAT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 2.0f), 1.0f);
  }
}

TEST(Ease, HalfwayValues) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(c.ease)]);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at_half, 1e-5f);
  }
}

TEST(Ease, QuarterValues) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(c.ease)]);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at_quarter, 1e-5f);
  }
}

// Each "out" curve is its "in" curve turned half round, and every "in-out" curve is symmetric
// about its midpoint.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
  // Linear has no in and out forms and is left out.
  const Ease families[][3] = {
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},       {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},       {Ease::InBack, Ease::OutBack, Ease::InOutBack},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(EnumNames<Ease>::names[static_cast<int>(f[0])]);
    // Adding 0.05 in float gathers rounding error, so the last step need not be exactly 1. The
    // ends have their own test.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      // For the quadratic family at t = 0.25, the out curve gives 0.4375, and 1 - 0.75 * 0.75 is
      // 0.4375 too.
      EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 1e-5f) << "t=" << t;
      EXPECT_NEAR(Evaluate(f[2], t), 1.0f - Evaluate(f[2], 1.0f - t), 1e-5f) << "t=" << t;
    }
  }
}

TEST(Ease, OnlyBackAndElasticLeaveTheRange) {
  for (const auto& c : kCases) {
    const bool overshoots = c.ease == Ease::InBack || c.ease == Ease::OutBack || c.ease == Ease::InOutBack ||
                            c.ease == Ease::InElastic || c.ease == Ease::OutElastic ||
                            c.ease == Ease::InOutElastic;
    // Starting from the ends of the range means a curve that stays inside leaves both untouched.
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i <= 1000; ++i) {
      const float v = Evaluate(c.ease, static_cast<float>(i) / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // Comparing the two flags checks both directions: back and elastic curves have to leave the
    // range, and the others must not. The 1e-4 margin keeps rounding from counting as leaving it.
    EXPECT_EQ(overshoots, lo < -1e-4f || hi > 1.0f + 1e-4f) << EnumNames<Ease>::names[static_cast<int>(c.ease)];
  }
}

}  // namespace
}  // namespace platform
