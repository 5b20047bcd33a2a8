/*
 * Keeps collider components in step with their records in the physics world. Enabling adds a
 * record; disabling or destruction removes it. Setters store the value and mark the record through
 * ShapeChanged, so no shape is rebuilt here. Shape() describes the subclass's current fields in a
 * form free of Bullet types.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

Collider::~Collider() {
  // OnDisable clears rec_, so a collider already disabled is not removed twice.
  if (world_ && rec_) world_->impl_->RemoveCollider(*rec_);
}

void Collider::OnEnable() {
  world_ = &RequirePhysics(GetEngine(), "Collider");
  rec_ = &world_->impl_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_ && rec_) world_->impl_->RemoveCollider(*rec_);
  rec_ = nullptr;
}

void Collider::ShapeChanged() {
  // Without a record there is nothing to mark; the new value simply stays in the field.
  if (rec_) {
    rec_->shape_dirty = true;
    rec_->resolve_dirty = true;
    world_->impl_->colliders_touched = true;
  }
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == is_trigger_) return;
  is_trigger_ = trigger;
  // A different kind of Bullet object: register anew.
  if (rec_ && world_) {
    world_->impl_->RemoveCollider(*rec_);
    rec_ = &world_->impl_->AddCollider(*this);
  }
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_ = std::max(0.0f, friction);
  ShapeChanged();
}

void Collider::SetRestitution(float restitution) {
  restitution_ = std::clamp(restitution, 0.0f, 1.0f);
  ShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
  // A registered collider answers from its record. Otherwise the search starts at its own object
  // and climbs, passing over disabled bodies.
  if (rec_) return rec_->owner ? rec_->owner->body : nullptr;
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<RigidBody>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

void BoxCollider::SetSize(const Vec3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}
ShapeDesc BoxCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.size = size_;
  return d;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}
ShapeDesc SphereCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.radius = radius_;
  return d;
}

void AxialCollider::SetSize(float radius, float height) {
  radius_ = std::abs(radius);
  height_ = std::abs(height);
  ShapeChanged();
}
ShapeDesc AxialCollider::Shape() const {
  ShapeDesc d;
  d.kind = kind_;
  d.radius = radius_;
  d.height = height_;
  d.axis = direction_;
  return d;
}

void TerrainCollider::SetHeights(int samples_x, int samples_z, std::vector<float> heights, const Vec3& size) {
  samples_x_ = samples_x;
  samples_z_ = samples_z;
  heights_ = std::move(heights);
  size_ = size;
  ShapeChanged();
}

float TerrainCollider::HeightAt(float world_x, float world_z) const {
  // Interpolation needs two samples each way and a matching count; failing that, the object's own
  // height is the answer. The cast comes first so the product is not computed in int.
  if (samples_x_ < 2 || samples_z_ < 2 || heights_.size() != static_cast<std::size_t>(samples_x_) * samples_z_)
    return Object().WorldPosition().y;
  const Vec3 local = Object().InverseTransformPoint(Vec3(world_x, 0.0f, world_z));
  // Points outside the terrain take the height of its edge. With size_.x 100 and 11 samples, local
  // x 25 gives fx 2.5, hence x0 2 and tx 0.5.
  const float fx = std::clamp(local.x / size_.x, 0.0f, 1.0f) * static_cast<float>(samples_x_ - 1);
  const float fz = std::clamp(local.z / size_.z, 0.0f, 1.0f) * static_cast<float>(samples_z_ - 1);
  // On the far edge fx is 10; capping x0 at 9 makes tx 1, so x0 + 1 stays inside the row and the
  // last sample gets full weight.
  const int x0 = std::min(static_cast<int>(fx), samples_x_ - 2);
  const int z0 = std::min(static_cast<int>(fz), samples_z_ - 2);
  const float tx = fx - static_cast<float>(x0), tz = fz - static_cast<float>(z0);
  auto at = [&](int x, int z) { return heights_[static_cast<std::size_t>(z) * samples_x_ + x]; };
  // Blends along x in two neighbouring rows, then between the rows along z.
  const float h = (at(x0, z0) * (1 - tx) + at(x0 + 1, z0) * tx) * (1 - tz) +
                  (at(x0, z0 + 1) * (1 - tx) + at(x0 + 1, z0 + 1) * tx) * tz;
  return Object().TransformPoint(Vec3(local.x, h * size_.y, local.z)).y;
}

ShapeDesc TerrainCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::HeightField;
  d.size = size_;
  d.samples_x = samples_x_;
  d.samples_z = samples_z_;
  // Lends the collider's own vector without copying, so the description must not outlive the
  // collider.
  d.heights = &heights_;
  return d;
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}
ShapeDesc MeshCollider::Shape() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  // Both vectors are lent in the same way as the terrain's heights.
  d.vertices = &vertices_;
  d.indices = &indices_;
  return d;
}

}  // namespace platform
