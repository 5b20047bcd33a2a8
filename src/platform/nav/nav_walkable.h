#pragma once
// NavWalkable: marks an object's shape as ground for the navigation mesh (or, not walkable,
// as something solid agents keep off, such as water). The shape is described here rather than
// taken from a collider, so path-finding does not depend on physics.
//
// The navigation system builds its mesh from every enabled NavWalkable when the set changes;
// moving a walkable object afterwards does not move the mesh.
#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/nav/nav_geometry.h"

namespace platform {

class ComponentRegistry;
class NavigationSystem;

enum class NavWalkableShape { Box, Plane, HeightField, Mesh };

class NavWalkable final : public Component {
 public:
  NavWalkableShape Shape() const { return shape_; }
  // Box: full edge lengths. Plane: x by z. Height field: x by z, heights scaled by y.
  const Vec3& Size() const { return size_; }
  void SetBox(const Vec3& size);
  void SetPlane(const Vec2& size);
  void SetHeightField(const Vec3& size, int samples_x, int samples_z, std::vector<float> heights);
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  bool IsWalkable() const { return walkable_; }
  void SetWalkable(bool walkable);

  // The shape in world units; throws NavBuildError naming this object when it is faulty.
  NavGeometry WorldGeometry() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterNavComponents(ComponentRegistry&);
  void Changed();

  NavWalkableShape shape_ = NavWalkableShape::Box;
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
  bool walkable_ = true;
  int samples_x_ = 0;
  int samples_z_ = 0;
  std::vector<float> heights_;  // row-major, z rows of x samples, 0..1
  std::vector<Vec3> vertices_;  // mesh, local
  std::vector<int> indices_;    // mesh, three per triangle
  NavigationSystem* system_ = nullptr;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::NavWalkableShape> {
  static constexpr std::array<std::string_view, 4> names{"Box", "Plane", "HeightField", "Mesh"};
};
