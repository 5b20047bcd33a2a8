#pragma once
// Uniform random integers for game choices. Seeded from the system by default; tests seed it
// so every draw is repeatable.
#include <cstdint>
#include <random>

namespace platform {

class RandomSource {
 public:
  RandomSource() : engine_(std::random_device{}()) {}
  explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // An integer in [min, max_exclusive); min when the range is empty.
  int Range(int min, int max_exclusive);

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform
