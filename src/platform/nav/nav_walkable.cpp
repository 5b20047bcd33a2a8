/*
 * Holds a local description of ground or solid matter and turns it into world triangles on
 * request. Each setter stores its values unchecked and tells the system, if registered, that the
 * geometry has changed. A faulty shape therefore surfaces later, as an exception from
 * WorldGeometry() while the system collects its geometry.
 */
#include "platform/nav/nav_walkable.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/nav/navigation_system.h"

namespace platform {

void NavWalkable::SetBox(const Vec3& size) {
  shape_ = NavWalkableShape::Box;
  size_ = size;
  Changed();
}

void NavWalkable::SetPlane(const Vec2& size) {
  shape_ = NavWalkableShape::Plane;
  // The plane's depth goes into z, so (10, 20) is kept as (10, 0, 20).
  size_ = Vec3(size.x, 0.0f, size.y);
  Changed();
}

void NavWalkable::SetHeightField(const Vec3& size, int samples_x, int samples_z, std::vector<float> heights) {
  shape_ = NavWalkableShape::HeightField;
  size_ = size;
  samples_x_ = samples_x;
  samples_z_ = samples_z;
  heights_ = std::move(heights);
  Changed();
}

void NavWalkable::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  shape_ = NavWalkableShape::Mesh;
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  Changed();
}

void NavWalkable::SetCenter(const Vec3& center) {
  center_ = center;
  Changed();
}

void NavWalkable::SetWalkable(bool walkable) {
  walkable_ = walkable;
  Changed();
}

// Before OnEnable() there is no system to tell, and no need: registering marks the geometry stale.
void NavWalkable::Changed() {
  if (system_) system_->GeometryChanged();
}

NavGeometry NavWalkable::WorldGeometry() const {
  try {
    NavGeometry local;
    switch (shape_) {
      case NavWalkableShape::Box: local = BoxGeometry(size_, walkable_); break;
      case NavWalkableShape::Plane: local = PlaneGeometry({size_.x, size_.z}, walkable_); break;
      case NavWalkableShape::HeightField:
        local = HeightFieldGeometry(size_, samples_x_, samples_z_, heights_, walkable_);
        break;
      case NavWalkableShape::Mesh: local = MeshGeometry(vertices_, indices_, walkable_); break;
    }
    NavGeometry world;
    // The centre is applied first, in local units, so (1, 0, 0) on an object scaled by 2 lands 2 m
    // from its origin.
    world.Append(local, Object().LocalToWorld() * glm::translate(Mat4(1.0f), center_));
    return world;
  } catch (const NavBuildError& e) {
    // The path is added here because the system's log line would not otherwise tell which object
    // failed.
    throw NavBuildError(Object().Path() + " NavWalkable: " + e.what());
  }
}

void NavWalkable::OnEnable() {
  system_ = GetEngine().GetSystem<NavigationSystem>();
  if (!system_) {
    GetEngine().Log().Error(Object().Path() + " NavWalkable: navigation is not installed");
    return;
  }
  system_->Register(*this);
}

void NavWalkable::OnDisable() {
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

}  // namespace platform
