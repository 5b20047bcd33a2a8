#pragma once
// Whether the stand-in ad network has an ad for a load, and how long the answer takes.
// Text form (command line, settings): "always", "never" or "chance=0.3", each optionally
// followed by ",seed=7" and ",latency=0.5" (seconds of real time).
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "platform/engine/time.h"

namespace platform {

enum class FillMode { Always, Never, Chance };

struct FillPolicy {
  FillMode mode = FillMode::Always;
  double chance = 1.0;       // for Chance: probability of an ad, 0..1
  std::uint64_t seed = 1;    // for Chance: the draws repeat for the same seed
  Micros latency = 250000;   // from a load request to its answer, in real time

  static FillPolicy Always(Micros latency = 250000) { return {FillMode::Always, 1.0, 1, latency}; }
  static FillPolicy Never(Micros latency = 250000) { return {FillMode::Never, 0.0, 1, latency}; }
  static FillPolicy Chance(double chance, std::uint64_t seed, Micros latency = 250000) {
    return {FillMode::Chance, chance, seed, latency};
  }
};

// Throws std::invalid_argument naming the faulty part and what was expected.
FillPolicy ParseFillPolicy(std::string_view text);
std::string FormatFillPolicy(const FillPolicy& policy);

// Draws fill answers in request order; the same policy gives the same answers.
class FillDecider {
 public:
  explicit FillDecider(const FillPolicy& policy) { Reset(policy); }
  void Reset(const FillPolicy& policy);
  bool NextFill();
  const FillPolicy& Policy() const { return policy_; }

 private:
  FillPolicy policy_;
  std::mt19937_64 rng_;
};

}  // namespace platform
