#pragma once
// Small measures of a mono signal, for telling what a clip sounds like.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace audio_test {

// Root mean square of samples [start, start + length) seconds.
inline double Rms(std::span<const float> s, int rate, double start, double length) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto last = std::min(s.size(), static_cast<std::size_t>((start + length) * rate));
  double sum = 0.0;
  for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(s[i]) * s[i];
  return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
}

// Amplitude of the frequency component `hz` over a stretch (Goertzel), about 1 for a unit sine.
inline double ToneLevel(std::span<const float> s, int rate, double hz, double start, double length) {
  const auto first = static_cast<std::size_t>(start * rate);
  const auto last = std::min(s.size(), static_cast<std::size_t>((start + length) * rate));
  const double w = 2.0 * 3.141592653589793 * hz / rate;
  const double c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  std::size_t n = 0;
  for (std::size_t i = first; i < last; ++i, ++n) {
    const double s0 = s[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  if (n == 0) return 0.0;
  const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  return 2.0 * std::sqrt(std::max(0.0, power)) / static_cast<double>(n);
}

}  // namespace audio_test
