/*
 * Turns a short text such as "chance=0.5,seed=7,latency=0.2" into a fill policy and back, and
 * draws the yes-or-no answers that the policy calls for. The first part of the text picks the
 * mode, and the optional parts after it may come in any order. Bad text ends in
 * std::invalid_argument quoting the whole input. FillDecider holds its own copy of the policy and
 * the generator state, so the same policy and seed replay the same answers.
 */
#include "platform/ads/fill_policy.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// The parts are views into text, which must outlive them. There is at least one part even for
// empty text, so the caller may use front() unchecked.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

[[noreturn]] void Fail(std::string_view whole, std::string_view why) {
  throw std::invalid_argument("ad fill policy \"" + std::string(whole) + "\": " + std::string(why));
}

double ParseNumber(std::string_view whole, std::string_view name, std::string_view value) {
  // from_chars for double is in libstdc++ 11+; it accepts no leading '+' or spaces.
  double out = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
  // The end check rejects trailing characters, as in "0.5x", and the finite check rejects "inf"
  // and "nan", which from_chars accepts.
  if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(out))
    Fail(whole, std::string(name) + " wants a number, got \"" + std::string(value) + "\"");
  return out;
}

}  // namespace

FillPolicy ParseFillPolicy(std::string_view text) {
  const auto parts = SplitCommas(text);
  FillPolicy policy;
  const std::string_view head = parts.front();
  if (head == "always") {
    policy.mode = FillMode::Always;
  } else if (head == "never") {
    policy.mode = FillMode::Never;
    policy.chance = 0.0;
  } else if (head.starts_with("chance=")) {
    policy.mode = FillMode::Chance;
    // 7 is the length of "chance=".
    policy.chance = ParseNumber(text, "chance", head.substr(7));
    if (policy.chance < 0.0 || policy.chance > 1.0) Fail(text, "chance wants a value from 0 to 1");
  } else {
    Fail(text, "expected \"always\", \"never\" or \"chance=<0..1>\" first");
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const auto eq = part.find('=');
    const std::string_view key = part.substr(0, eq);
    // A part without '=' gets an empty value, so a bare "seed" fails in ParseNumber. A key given
    // twice keeps the last value.
    const std::string_view value = eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1);
    if (key == "seed") {
      const double seed = ParseNumber(text, "seed", value);
      // The number is parsed as a double, which holds whole numbers exactly up to 2^53, about
      // 9e15, so seeds within the limit convert without rounding.
      if (seed < 0 || seed != std::floor(seed) || seed > 1e15) Fail(text, "seed wants a whole number >= 0");
      policy.seed = static_cast<std::uint64_t>(seed);
    } else if (key == "latency") {
      const double seconds = ParseNumber(text, "latency", value);
      if (seconds < 0 || seconds > 600) Fail(text, "latency wants seconds from 0 to 600");
      policy.latency = SecondsToMicros(seconds);
    } else {
      Fail(text, "unknown part \"" + std::string(part) + "\" (expected seed=N or latency=S)");
    }
  }
  return policy;
}

// The seed is written only for the chance mode, since the other modes draw no random numbers.
std::string FormatFillPolicy(const FillPolicy& p) {
  std::ostringstream out;
  switch (p.mode) {
    case FillMode::Always: out << "always"; break;
    case FillMode::Never: out << "never"; break;
    case FillMode::Chance: out << "chance=" << p.chance << ",seed=" << p.seed; break;
  }
  out << ",latency=" << MicrosToSeconds(p.latency);
  return out.str();
}

// Reseeding restarts the sequence even when the policy is unchanged.
void FillDecider::Reset(const FillPolicy& policy) {
  policy_ = policy;
  rng_.seed(policy.seed);
}

bool FillDecider::NextFill() {
  switch (policy_.mode) {
    case FillMode::Always: return true;
    case FillMode::Never: return false;
    case FillMode::Chance: {
      // 53 random bits as a double in [0, 1): the same on every platform, unlike the
      // standard distributions.
      const double u = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
      // Because u is at least 0 and below 1, a chance of 0 never fills and a chance of 1 always
      // does.
      return u < policy_.chance;
    }
  }
  return false;
}

}  // namespace platform
