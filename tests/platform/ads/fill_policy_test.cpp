/*
 * Checks both halves of the fill policy: text parsed into a policy value, and a decider that turns
 * a policy into a run of yes or no answers. Faulty text must be refused with a message that names
 * the problem, matched here by a fragment. Chance draws are repeatable, so the same chance and
 * seed give the same run, both in a new decider and after Reset.
 */
#include "platform/ads/fill_policy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using platform::FillDecider;
using platform::FillMode;
using platform::FillPolicy;

TEST(FillPolicy, ParsesTheTextForm) {
  struct Case {
    const char* text;
    FillMode mode;
    double chance;
    std::uint64_t seed;
    platform::Micros latency;
  };
  // Parts left out take defaults: seed 1 and a latency of 250000 microseconds. Latency is written
  // in seconds, so 1.5 becomes 1500000.
  const Case cases[] = {
      {"always", FillMode::Always, 1.0, 1, 250000},
      {"never", FillMode::Never, 0.0, 1, 250000},
      {"always,latency=0", FillMode::Always, 1.0, 1, 0},
      {"never,latency=1.5", FillMode::Never, 0.0, 1, 1500000},
      {"chance=0.25,seed=7", FillMode::Chance, 0.25, 7, 250000},
      {"chance=1,latency=0.1,seed=3", FillMode::Chance, 1.0, 3, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const FillPolicy p = platform::ParseFillPolicy(c.text);
    EXPECT_EQ(p.mode, c.mode);
    EXPECT_DOUBLE_EQ(p.chance, c.chance);
    EXPECT_EQ(p.seed, c.seed);
    EXPECT_EQ(p.latency, c.latency);
    // The text it formats reads back to the same policy.
    const FillPolicy again = platform::ParseFillPolicy(platform::FormatFillPolicy(p));
    EXPECT_EQ(again.mode, p.mode);
    EXPECT_EQ(again.latency, p.latency);
    // Always and never give the same answers whatever the seed, so the round trip is held to the
    // seed for chance alone.
    if (p.mode == FillMode::Chance) {
      EXPECT_EQ(again.seed, p.seed);
    }
  }
}

TEST(FillPolicy, RefusesFaultyTextAndSaysWhy) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"", "expected \"always\""},         {"sometimes", "expected \"always\""},
      {"chance=1.5", "from 0 to 1"},       {"chance=-0.1", "from 0 to 1"},
      {"chance=abc", "wants a number"},    {"always,seed=-1", "whole number"},
      {"always,seed=1.5", "whole number"}, {"always,latency=-1", "latency"},
      {"always,colour=red", "unknown part"}, {"always,latency=", "wants a number"},
      {"Always", "expected \"always\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      platform::ParseFillPolicy(c.text);
      // Reached only when parsing did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

std::vector<bool> Draw(const FillPolicy& policy, int count) {
  FillDecider decider(policy);
  std::vector<bool> out;
  for (int i = 0; i < count; ++i) out.push_back(decider.NextFill());
  return out;
}

TEST(FillDecider, AlwaysAndNeverAreConstant) {
  EXPECT_EQ(Draw(FillPolicy::Always(), 50), std::vector<bool>(50, true));
  EXPECT_EQ(Draw(FillPolicy::Never(), 50), std::vector<bool>(50, false));
  // The two ends of the range must be exact: 0.0 may not fill once in 200 draws, nor may 1.0 miss
  // once.
  EXPECT_EQ(Draw(FillPolicy::Chance(0.0, 5), 200), std::vector<bool>(200, false));
  EXPECT_EQ(Draw(FillPolicy::Chance(1.0, 5), 200), std::vector<bool>(200, true));
}

TEST(FillDecider, ChanceRepeatsForASeedAndMatchesItsRate) {
  const auto a = Draw(FillPolicy::Chance(0.3, 42), 20000);
  EXPECT_EQ(a, Draw(FillPolicy::Chance(0.3, 42), 20000));
  EXPECT_NE(a, Draw(FillPolicy::Chance(0.3, 43), 20000));
  const double rate = static_cast<double>(std::count(a.begin(), a.end(), true)) / static_cast<double>(a.size());
  // With 20000 draws at 0.3 the standard deviation of the rate is about 0.0032, so 0.015 allows
  // more than four of them. The seed is fixed, so the result does not vary between runs.
  EXPECT_NEAR(rate, 0.3, 0.015);
}

TEST(FillDecider, ResetStartsTheDrawsAgain) {
  FillDecider decider(FillPolicy::Chance(0.5, 9));
  std::vector<bool> first;
  for (int i = 0; i < 64; ++i) first.push_back(decider.NextFill());
  decider.Reset(FillPolicy::Chance(0.5, 9));
  std::vector<bool> second;
  for (int i = 0; i < 64; ++i) second.push_back(decider.NextFill());
  EXPECT_EQ(first, second);
}

}  // namespace
