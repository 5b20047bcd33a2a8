/*
 * Turns the component's local shape into a world-space footprint and signs it on and off with the
 * navigation system. The setters raise flags; the system reads them next time it syncs obstacles
 * and does the carving itself.
 */
#include "platform/nav/nav_obstacle.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/nav/navigation_system.h"

namespace platform {

void NavObstacle::SetBox(const Vec3& size) {
  shape_ = NavObstacleShape::Kind::Box;
  size_ = size;
  Changed();
}

void NavObstacle::SetCylinder(float radius, float height) {
  shape_ = NavObstacleShape::Kind::Cylinder;
  radius_ = radius;
  height_ = height;
  Changed();
}

void NavObstacle::SetCenter(const Vec3& center) {
  center_ = center;
  Changed();
}

// Clearing refused_ lets an obstacle that could not be carved be tried, and logged, once more.
void NavObstacle::Changed() {
  shape_changed_ = true;
  refused_ = false;
}

NavObstacleShape NavObstacle::WorldShape() const {
  const SceneObject& o = Object();
  const Vec3 scale = glm::abs(o.WorldScale());
  const Vec3 forward = o.Forward();
  NavObstacleShape s;
  s.kind = shape_;
  s.center = o.TransformPoint(center_);
  s.yaw_radians = std::atan2(forward.x, forward.z);
  s.half_extents = size_ * scale * 0.5f;
  // The larger horizontal scale keeps the circle round: radius 0.5 under scale (2, 1, 3) gives
  // 1.5.
  s.radius = radius_ * std::max(scale.x, scale.z);
  s.height = height_ * scale.y;
  return s;
}

void NavObstacle::OnEnable() {
  system_ = GetEngine().GetSystem<NavigationSystem>();
  if (!system_) {
    GetEngine().Log().Error(Object().Path() + " NavObstacle: navigation is not installed");
    return;
  }
  system_->Register(*this);
}

void NavObstacle::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

}  // namespace platform
