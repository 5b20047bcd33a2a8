#pragma once
// NavObstacle: a box or upright cylinder that agents walk round, carved out of the navigation
// mesh while the component is enabled. Disabling it gives the ground back.
//
// The obstacle follows its object: once the object has moved more than moveThreshold (or
// turned far enough that a corner has), the carving is redone at the new pose. While it keeps
// moving it is carved at most five times a second, each time over the stretch it will cover
// until the next (a driving truck blocks the road just ahead of it), and exactly where it
// stands once it stops. Agents then plan round it on their next update.
#include <array>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/nav/nav_mesh.h"

namespace platform {

class ComponentRegistry;
class NavigationSystem;

class NavObstacle final : public Component {
 public:
  NavObstacleShape::Kind Shape() const { return shape_; }
  // Box: full edge lengths in the object's local units.
  const Vec3& Size() const { return size_; }
  void SetBox(const Vec3& size);
  // Cylinder: radius and full height, standing along the object's up.
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  void SetCylinder(float radius, float height);
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  float MoveThreshold() const { return move_threshold_; }
  void SetMoveThreshold(float metres) { move_threshold_ = metres; }

  // The footprint in world units at the object's current pose.
  NavObstacleShape WorldShape() const;
  // Carved (or queued for carving) in the current mesh.
  bool IsCarved() const { return id_ != 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  friend void RegisterNavComponents(ComponentRegistry&);
  void Changed();

  NavObstacleShape::Kind shape_ = NavObstacleShape::Kind::Box;
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float move_threshold_ = 0.1f;

  NavigationSystem* system_ = nullptr;
  NavObstacleId id_ = 0;
  NavObstacleShape carved_at_;  // the pose of the current carving (before any sweep)
  bool swept_ = false;          // the carving reaches ahead along the motion
  float since_carved_ = 0.0f;   // seconds
  Vec3 last_center_{0.0f};      // last frame's, for the speed
  bool shape_changed_ = false;
  bool refused_ = false;       // logged once
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::NavObstacleShape::Kind> {
  static constexpr std::array<std::string_view, 2> names{"Box", "Cylinder"};
};
