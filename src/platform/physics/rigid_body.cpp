/*
 * Holds the body's requested settings and passes them on to its record in the Bullet world.
 * Setters store the value first, then mark the record for a rebuild or for a lighter settings
 * update, while velocity and force calls act on the live Bullet body at once. OnEnable obtains the
 * record and OnDisable gives it up, so each method in between must cope with a record that is
 * absent or not yet in the world.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace platform {

using namespace physics_internal;

namespace {
btRigidBody* Live(BodyRec* rec) { return rec && rec->in_world ? rec->rb.get() : nullptr; }
}  // namespace

RigidBody::~RigidBody() {
  if (world_ && rec_) world_->impl_->RemoveBody(*rec_);
}

void RigidBody::OnEnable() {
  world_ = &RequirePhysics(GetEngine(), "RigidBody");
  rec_ = &world_->impl_->AddBody(*this);
}

void RigidBody::OnDisable() {
  // The velocities have to be read before RemoveBody, because Velocity() and AngularVelocity()
  // answer from these copies once the record is gone.
  if (auto* rb = Live(rec_)) {
    pending_velocity_ = FromBt(rb->getLinearVelocity());
    pending_angular_velocity_ = FromBt(rb->getAngularVelocity());
  }
  if (world_ && rec_) world_->impl_->RemoveBody(*rec_);
  // Clearing the pointer keeps the destructor from removing the same record a second time.
  rec_ = nullptr;
}

void RigidBody::SetMass(float kg) {
  // Bullet treats zero mass as a static body, so the mass is kept at 0.0001 kg or more.
  mass_ = std::max(kg, 1e-4f);
  if (rec_) rec_->rebuild = true;
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == is_kinematic_) return;
  is_kinematic_ = kinematic;
  if (rec_) rec_->rebuild = true;
}

void RigidBody::SetUseGravity(bool use) {
  use_gravity_ = use;
  if (rec_) rec_->settings_dirty = true;
}

void RigidBody::SetDrag(float linear, float angular) {
  drag_ = std::max(0.0f, linear);
  angular_drag_ = std::max(0.0f, angular);
  if (rec_) rec_->settings_dirty = true;
}

void RigidBody::SetCenterOfMass(const Vec3& local) {
  center_of_mass_ = local;
  if (rec_) rec_->rebuild = true;
}

void RigidBody::SetConstraints(BodyConstraints constraints) {
  constraints_ = constraints;
  if (!rec_) return;
  rec_->settings_dirty = true;
  // Apply at once, so velocities set right after see the new axes.
  if (rec_->rb && !rec_->rebuild) world_->impl_->Sync();
}

Vec3 RigidBody::Velocity() const {
  if (auto* rb = Live(rec_)) return FromBt(rb->getLinearVelocity());
  return pending_velocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
  pending_velocity_ = v;
  if (auto* rb = Live(rec_); rb && !is_kinematic_) {
    // The factor is zero on locked axes: with (1, 0, 1), a velocity of (3, 5, 2) becomes (3, 0,
    // 2).
    rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
    rb->activate(true);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  if (auto* rb = Live(rec_)) return FromBt(rb->getAngularVelocity());
  return pending_angular_velocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
  pending_angular_velocity_ = w;
  if (auto* rb = Live(rec_); rb && !is_kinematic_) {
    rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
    rb->activate(true);
  }
}

Vec3 RigidBody::PointVelocity(const Vec3& world_point) const {
  // Bullet adds spin cross arm, with the arm measured from the centre of mass: spin (0, 2, 0) and
  // arm (1, 0, 0) add (0, 0, -2).
  if (auto* rb = Live(rec_)) return FromBt(rb->getVelocityInLocalPoint(ToBt(world_point) - rb->getCenterOfMassPosition()));
  return pending_velocity_;
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  auto* rb = Live(rec_);
  if (!rb || is_kinematic_) return;
  const btVector3 f = ToBt(force);
  // The last two modes multiply by mass to cancel Bullet's division by it: at 2 kg, a
  // VelocityChange of 3 becomes an impulse of 6 and adds 3 m/s.
  switch (mode) {
    case ForceMode::Force: rb->applyCentralForce(f); break;
    case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
    case ForceMode::Acceleration: rb->applyCentralForce(f * mass_); break;
    case ForceMode::VelocityChange: rb->applyCentralImpulse(f * mass_); break;
  }
  rb->activate(true);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& world_point, ForceMode mode) {
  auto* rb = Live(rec_);
  if (!rb || is_kinematic_) return;
  const btVector3 arm = ToBt(world_point) - rb->getCenterOfMassPosition();
  btVector3 f = ToBt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) rb->applyForce(f, arm);
  else rb->applyImpulse(f, arm);
  rb->activate(true);
}

bool RigidBody::IsSleeping() const {
  auto* rb = Live(rec_);
  return rb && !rb->isActive();
}

}  // namespace platform
