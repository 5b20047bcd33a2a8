/*
 * Builds the offset paths that shakes and punches follow, and reads a point from such a path.
 * SegmentCount fixes the number of segments, both builders leave the first and last points at zero
 * and fill only those between, and SamplePath interpolates along the result. Only shakes draw from
 * the generator, so the order in which they are built decides their swings.
 */
#include "platform/tween/oscillation.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A random unit vector in the space of the axes that are allowed to move.
Vec3 RandomDirection(const Vec3& mask, std::mt19937& random) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Points are drawn from a cube and kept only inside the unit ball, since normalising the corners
  // too would favour the diagonals. Very short vectors are dropped because their direction is
  // imprecise.
  for (int attempt = 0; attempt < 64; ++attempt) {
    const Vec3 v = Vec3(unit(random), unit(random), unit(random)) * mask;
    const float length = glm::length(v);
    if (length > 1e-3f && length <= 1.0f) return v / length;
  }
  // Vanishingly unlikely: fall back to the first free axis.
  for (int axis = 0; axis < 3; ++axis)
    if (mask[axis] != 0.0f) {
      Vec3 v(0.0f);
      v[axis] = 1.0f;
      return v;
    }
  return Vec3(0.0f);
}

// Straight back from the last direction, turned by up to the given angle within the free axes.
Vec3 NextDirection(const Vec3& last, const Vec3& mask, float max_degrees, std::mt19937& random) {
  const Vec3 back = -last;
  if (max_degrees <= 0.0f) return back;
  Vec3 side = RandomDirection(mask, random);
  // Removing the part of side that lies along back leaves a perpendicular, so the cosine and sine
  // mix turns back by exactly the drawn angle.
  side -= back * glm::dot(side, back);
  const float side_length = glm::length(side);
  if (side_length < 1e-3f) return back;  // one free axis: no way to turn
  side /= side_length;
  std::uniform_real_distribution<float> turn(-max_degrees, max_degrees);
  const float angle = glm::radians(turn(random));
  return glm::normalize(back * std::cos(angle) + side * std::sin(angle));
}

}  // namespace

int SegmentCount(double duration, float vibrato) {
  const double swings = std::round(std::max(0.0, duration) * std::max(0.0f, vibrato));
  return static_cast<int>(std::clamp(swings, 2.0, 100000.0));
}

std::vector<Vec3> BuildShakePath(const ShakeSettings& s, std::mt19937& random) {
  const int n = SegmentCount(s.duration, s.vibrato);
  std::vector<Vec3> path(static_cast<std::size_t>(n) + 1, Vec3(0.0f));
  const Vec3 mask(s.strength.x != 0.0f, s.strength.y != 0.0f, s.strength.z != 0.0f);
  if (mask == Vec3(0.0f)) return path;

  const float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
  Vec3 direction = RandomDirection(mask, random);
  for (int i = 1; i < n; ++i) {
    if (i > 1) direction = NextDirection(direction, mask, randomness, random);
    // n is at least 2, so the divisor is never zero. With n = 10 the factor falls from 9/9 at
    // point 1 to 1/9 at point 9.
    const float amplitude = s.fadeOut ? static_cast<float>(n - i) / static_cast<float>(n - 1) : 1.0f;
    path[static_cast<std::size_t>(i)] = direction * s.strength * amplitude;
  }
  return path;
}

std::vector<Vec3> BuildPunchPath(const PunchSettings& s) {
  const int n = SegmentCount(s.duration, s.vibrato);
  std::vector<Vec3> path(static_cast<std::size_t>(n) + 1, Vec3(0.0f));
  const float elasticity = std::clamp(s.elasticity, 0.0f, 1.0f);
  for (int i = 1; i < n; ++i) {
    const float amplitude = static_cast<float>(n - i) / static_cast<float>(n - 1);
    // Odd points swing forward, even ones back: with n = 10 and elasticity 0.5, point 2 is 8/9 *
    // -0.5, about -0.44 of the punch.
    const float side = (i % 2 == 1) ? 1.0f : -elasticity;
    path[static_cast<std::size_t>(i)] = s.punch * amplitude * side;
  }
  return path;
}

Vec3 SamplePath(const std::vector<Vec3>& path, float progress) {
  if (path.empty()) return Vec3(0.0f);
  if (path.size() == 1) return path.front();
  const float segments = static_cast<float>(path.size() - 1);
  const float x = std::clamp(progress, 0.0f, 1.0f) * segments;
  // At progress 1 over 10 segments x is 10; the cap gives i = 9 and f = 1, so path[i + 1] stays in
  // range.
  const std::size_t i = std::min(static_cast<std::size_t>(x), path.size() - 2);
  const float f = x - static_cast<float>(i);
  return path[i] + (path[i + 1] - path[i]) * f;
}

}  // namespace platform
