#include "platform/physics/configurable_joint.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

using namespace physics_internal;

ConfigurableJoint::~ConfigurableJoint() {
  if (world_ && rec_) world_->impl_->RemoveJoint(*rec_);
}

void ConfigurableJoint::OnEnable() {
  world_ = &RequirePhysics(GetEngine(), "ConfigurableJoint");
  rec_ = &world_->impl_->AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
  if (world_ && rec_) world_->impl_->RemoveJoint(*rec_);
  rec_ = nullptr;
}

void ConfigurableJoint::Changed(bool reconnect) {
  if (!rec_) return;
  rec_->dirty = true;
  if (reconnect) rec_->reconnect = true;
}

void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  Changed(true);
}
void ConfigurableJoint::SetAnchor(const Vec3& local) {
  anchor_ = local;
  Changed(autoConfigureConnectedAnchor_);
}
void ConfigurableJoint::SetConnectedAnchor(const Vec3& local) {
  connectedAnchor_ = local;
  Changed(false);
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
  autoConfigureConnectedAnchor_ = automatic;
  Changed(automatic);
}
std::array<JointMotion*, 3> ConfigurableJoint::Motions(bool angular) {
  if (angular) return {&angularXMotion_, &angularYMotion_, &angularZMotion_};
  return {&xMotion_, &yMotion_, &zMotion_};
}
std::array<const JointMotion*, 3> ConfigurableJoint::Motions(bool angular) const {
  if (angular) return {&angularXMotion_, &angularYMotion_, &angularZMotion_};
  return {&xMotion_, &yMotion_, &zMotion_};
}
std::array<const JointDrive*, 3> ConfigurableJoint::Drives(bool angular) const {
  if (angular) return {&angularXDrive_, &angularYDrive_, &angularZDrive_};
  return {&xDrive_, &yDrive_, &zDrive_};
}

void ConfigurableJoint::SetLinearMotion(int axis, JointMotion motion) {
  *Motions(false)[std::clamp(axis, 0, 2)] = motion;
  Changed(false);
}
void ConfigurableJoint::SetAngularMotion(int axis, JointMotion motion) {
  *Motions(true)[std::clamp(axis, 0, 2)] = motion;
  Changed(false);
}
void ConfigurableJoint::SetLinearLimit(float metres) {
  linearLimit_ = std::max(0.0f, metres);
  Changed(false);
}
void ConfigurableJoint::SetAngularLimits(float lowX, float highX, float y, float z) {
  lowAngularXLimit_ = lowX;
  highAngularXLimit_ = highX;
  angularYLimit_ = y;
  angularZLimit_ = z;
  Changed(false);
}
void ConfigurableJoint::SetLinearDrive(int axis, JointDrive drive) {
  JointDrive* drives[3] = {&xDrive_, &yDrive_, &zDrive_};
  *drives[std::clamp(axis, 0, 2)] = drive;
  Changed(false);
}
void ConfigurableJoint::SetAngularDrive(int axis, JointDrive drive) {
  JointDrive* drives[3] = {&angularXDrive_, &angularYDrive_, &angularZDrive_};
  *drives[std::clamp(axis, 0, 2)] = drive;
  Changed(false);
}

bool ConfigurableJoint::IsActive() const { return rec_ && rec_->constraint; }

float ConfigurableJoint::AnchorSeparation() const {
  const Vec3 here = Object().TransformPoint(anchor_);
  const RigidBody* other = connectedBody_.Get();
  const Vec3 there = other ? other->Object().TransformPoint(connectedAnchor_) : connectedAnchor_;
  return glm::length(here - there);
}

namespace physics_internal {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Bullet's middle Euler axis is held within ±90°: give that place to the tightest axis.
RotateOrder OrderFor(const ConfigurableJoint& joint, const float range[3]) {
  (void)joint;
  int middle = 0;
  for (int i = 1; i < 3; ++i)
    if (range[i] < range[middle]) middle = i;
  switch (middle) {
    case 0: return RO_YXZ;
    case 1: return RO_XYZ;
    default: return RO_XZY;
  }
}

}  // namespace

void WorldImpl::SyncJoints() {
  for (auto& [id, j] : joints) {
    ConfigurableJoint& joint = *j->joint;
    RigidBody* own = joint.Object().GetComponent<RigidBody>();
    BodyRec* a = own ? own->rec_ : nullptr;
    if (!a || !a->inWorld) {
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->reconnect = true;
      if (!j->reportedMissingBody && !own) {
        engine.Log().Error(joint.Object().Path() + ": ConfigurableJoint needs a RigidBody on the same object");
        j->reportedMissingBody = true;
      }
      continue;
    }
    RigidBody* connected = joint.connectedBody_.Get();
    BodyRec* b = connected ? connected->rec_ : nullptr;
    if (connected && (!b || !b->inWorld)) {
      // Joined to a body that is not in the world (yet): hold nothing until it is.
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->reconnect = true;
      continue;
    }
    btRigidBody* rbB = b ? b->rb.get() : nullptr;
    if (j->constraint && (j->builtA != a->rb.get() || j->builtB != rbB)) j->reconnect = true;
    if (j->dirty || j->reconnect || !j->constraint) BuildJoint(*j);
  }
}

void WorldImpl::BuildJoint(JointRec& j) {
  ConfigurableJoint& joint = *j.joint;
  RigidBody& own = *joint.Object().GetComponent<RigidBody>();
  btRigidBody& rbA = *own.rec_->rb;
  RigidBody* connected = joint.connectedBody_.Get();
  btRigidBody& rbB = connected ? *connected->rec_->rb : btTypedConstraint::getFixedBody();
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();

  const SceneObject& oa = own.Object();
  const Vec3 anchorWorld = oa.TransformPoint(joint.anchor_);
  const Quat rotA = oa.WorldRotation();
  const btTransform frameBodyB = connected ? BodyFrame(*connected) : btTransform::getIdentity();
  if (j.reconnect) {
    if (joint.autoConfigureConnectedAnchor_)
      joint.connectedAnchor_ = connected ? connected->Object().InverseTransformPoint(anchorWorld) : anchorWorld;
    // Angles count from the bodies' orientation as joined.
    j.frameBRotation = frameBodyB.getRotation().inverse() * ToBt(rotA);
  }
  const Vec3 anchorB =
      connected ? connected->Object().TransformPoint(joint.connectedAnchor_) : joint.connectedAnchor_;
  const btTransform frameA = BodyFrame(own).inverse() * MakeTransform(rotA, anchorWorld);
  btTransform frameB(j.frameBRotation, frameBodyB.inverse() * ToBt(anchorB));

  float range[3];
  for (int i = 0; i < 3; ++i) {
    const JointMotion m = joint.AngularMotion(i);
    const float limit = i == 0 ? joint.highAngularXLimit_ - joint.lowAngularXLimit_
                               : 2.0f * (i == 1 ? joint.angularYLimit_ : joint.angularZLimit_);
    range[i] = m == JointMotion::Locked ? 0.0f : m == JointMotion::Limited ? std::abs(limit) : 720.0f;
  }
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(rbA, rbB, frameA, frameB, OrderFor(joint, range));

  btVector3 linLo, linHi, angLo, angHi;
  for (int i = 0; i < 3; ++i) {
    switch (joint.LinearMotion(i)) {
      case JointMotion::Locked: linLo[i] = linHi[i] = 0; break;
      case JointMotion::Limited: linLo[i] = -joint.linearLimit_; linHi[i] = joint.linearLimit_; break;
      case JointMotion::Free: linLo[i] = 1; linHi[i] = -1; break;
    }
    float lo = i == 0 ? joint.lowAngularXLimit_ : -(i == 1 ? joint.angularYLimit_ : joint.angularZLimit_);
    float hi = i == 0 ? joint.highAngularXLimit_ : (i == 1 ? joint.angularYLimit_ : joint.angularZLimit_);
    switch (joint.AngularMotion(i)) {
      case JointMotion::Locked: angLo[i] = angHi[i] = 0; break;
      case JointMotion::Limited: angLo[i] = std::min(lo, hi) * kDegrees; angHi[i] = std::max(lo, hi) * kDegrees; break;
      case JointMotion::Free: angLo[i] = 1; angHi[i] = -1; break;
    }
  }
  c->setLinearLowerLimit(linLo);
  c->setLinearUpperLimit(linHi);
  c->setAngularLowerLimit(angLo);
  c->setAngularUpperLimit(angHi);
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = i < 3 ? *joint.Drives(false)[i] : *joint.Drives(true)[i - 3];
    if (d.spring <= 0.0f && d.damper <= 0.0f) continue;
    c->enableSpring(i, true);
    c->setStiffness(i, d.spring);
    c->setDamping(i, d.damper);
    c->setEquilibriumPoint(i, 0.0f);
  }
  world.addConstraint(c.get(), true);
  rbA.activate(true);
  if (connected) rbB.activate(true);
  j.constraint = std::move(c);
  j.builtA = &rbA;
  j.builtB = connected ? &rbB : nullptr;
  j.dirty = false;
  j.reconnect = false;
}

}  // namespace physics_internal
}  // namespace platform
