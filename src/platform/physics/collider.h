#pragma once
// Colliders give an object a shape in the physics world.
//
// A collider belongs to the nearest RigidBody on its object or above it; all colliders of one
// body form one compound shape. A collider with no body above it is static geometry. A trigger
// collider takes no part in collisions: it reports objects entering, staying in and leaving it.
// Sizes are in the object's local units; the object's world scale applies.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

class ComponentRegistry;
class PhysicsWorld;
class RigidBody;
namespace physics_internal {
struct WorldImpl;
struct ColliderRec;
}

enum class Axis { X, Y, Z };

// What a collider asks the physics world to build; Bullet stays behind the world.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Cylinder, HeightField, Mesh };
  Kind kind = Kind::Box;
  Vec3 size{1.0f};        // box: full edge lengths; height field: world extent x, height scale y, z
  float radius = 0.5f;    // sphere, capsule, cylinder
  float height = 2.0f;    // capsule (end to end, caps included), cylinder
  Axis axis = Axis::Y;    // capsule, cylinder
  int samples_x = 0;       // height field grid
  int samples_z = 0;
  const std::vector<float>* heights = nullptr;        // row-major, z rows of x samples, 0..1
  const std::vector<Vec3>* vertices = nullptr;        // mesh, local
  const std::vector<int>* indices = nullptr;          // mesh, three per triangle
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool IsTrigger() const { return is_trigger_; }
  void SetTrigger(bool trigger);
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Restitution() const { return restitution_; }
  void SetRestitution(float restitution);

  // The body this collider is part of (the nearest enabled RigidBody above it), or nullptr.
  RigidBody* AttachedRigidBody() const;

  virtual ShapeDesc Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this after changing a size.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_internal::WorldImpl;
  friend void RegisterPhysicsComponents(ComponentRegistry&);

  bool is_trigger_ = false;
  Vec3 center_{0.0f};
  float friction_ = 0.6f;
  float restitution_ = 0.0f;
  PhysicsWorld* world_ = nullptr;
  physics_internal::ColliderRec* rec_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  const Vec3& Size() const { return size_; }
  void SetSize(const Vec3& size);
  ShapeDesc Shape() const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry&);
  Vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  ShapeDesc Shape() const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry&);
  float radius_ = 0.5f;
};

// A shape round about one of the object's axes: capsules and cylinders.
class AxialCollider : public Collider {
 public:
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  Axis Direction() const { return direction_; }
  void SetSize(float radius, float height);
  ShapeDesc Shape() const override;

 protected:
  AxialCollider(ShapeDesc::Kind kind, float height) : kind_(kind), height_(height) {}

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry&);
  ShapeDesc::Kind kind_;
  float radius_ = 0.5f;
  float height_;
  Axis direction_ = Axis::Y;
};

// Height end to end, caps included.
class CapsuleCollider final : public AxialCollider {
 public:
  CapsuleCollider() : AxialCollider(ShapeDesc::Kind::Capsule, 2.0f) {}
};

class CylinderCollider final : public AxialCollider {
 public:
  CylinderCollider() : AxialCollider(ShapeDesc::Kind::Cylinder, 1.0f) {}
};

// A height-field terrain whose origin is its corner: samples run from (0, 0) to (size.x, size.z)
// and a sample of 1 stands size.y high. Static only.
class TerrainCollider final : public Collider {
 public:
  int SamplesX() const { return samples_x_; }
  int SamplesZ() const { return samples_z_; }
  const Vec3& Size() const { return size_; }
  const std::vector<float>& Heights() const { return heights_; }
  // heights: samples_z rows of samples_x values in 0..1.
  void SetHeights(int samples_x, int samples_z, std::vector<float> heights, const Vec3& size);
  // The terrain's height at a world x/z, from the same samples (bilinear), in world units.
  float HeightAt(float world_x, float world_z) const;
  ShapeDesc Shape() const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry&);
  int samples_x_ = 0;
  int samples_z_ = 0;
  Vec3 size_{100.0f, 10.0f, 100.0f};
  std::vector<float> heights_;
};

// A triangle mesh for static geometry. On a moving body it is refused with an error.
class MeshCollider final : public Collider {
 public:
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Indices() const { return indices_; }
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  ShapeDesc Shape() const override;

 private:
  friend void RegisterPhysicsComponents(ComponentRegistry&);
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::Axis> {
  static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};
