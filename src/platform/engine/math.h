#pragma once
// Vector and rotation types shared by every platform kind and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA, components 0..1.
using Color = glm::vec4;

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last), as scene files give them.
Quat EulerDegrees(const Vec3& degrees);
// Inverse of EulerDegrees, degrees in [-180, 180].
Vec3 ToEulerDegrees(const Quat& rotation);

}  // namespace platform
