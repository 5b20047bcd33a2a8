/*
 * Converts between Euler angles in degrees and quaternions, with x as pitch, y as yaw and z as
 * roll in both directions.
 */
#include "platform/engine/math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Quat EulerDegrees(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat yaw = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return yaw * pitch * roll;
}

Vec3 ToEulerDegrees(const Quat& q) {
  // Inverse of yaw * pitch * roll (Y, X, Z): pitch from the rotated forward's height.
  const Mat4 m = glm::mat4_cast(glm::normalize(q));
  const float sin_pitch = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sin_pitch);
  float yaw;
  float roll;
  if (std::abs(sin_pitch) < 0.9999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near pitch ±90 yaw and roll turn about one axis, so roll is set to 0 and yaw takes both:
    // (90, 30, 10) comes back as about (90, 20, 0).
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return glm::degrees(Vec3(pitch, yaw, roll));
}

}  // namespace platform
