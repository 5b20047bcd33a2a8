/*
 * Turns joint settings into a Bullet six-degree-of-freedom constraint and renews it when the
 * settings or bodies change. Setters store values and flag the record through Changed; nothing is
 * built until SyncJoints runs. That pass drops constraints whose bodies are not in the world and
 * calls BuildJoint where a build is due. The reconnect flag marks changes that must capture the
 * bodies' relative pose again, while dirty alone keeps the pose from when they were joined.
 */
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

// reconnect is only raised here, so a milder change that follows cannot cancel one still pending;
// BuildJoint clears both flags.
void ConfigurableJoint::Changed(bool reconnect) {
  if (!rec_) return;
  rec_->dirty = true;
  if (reconnect) rec_->reconnect = true;
}

void ConfigurableJoint::SetConnectedBody(RigidBody* body) {
  connected_body_ = body;
  Changed(true);
}
void ConfigurableJoint::SetAnchor(const Vec3& local) {
  anchor_ = local;
  // An automatic connected anchor is derived from this one and must be found again; a manual one
  // stays as set.
  Changed(auto_configure_connected_anchor_);
}
void ConfigurableJoint::SetConnectedAnchor(const Vec3& local) {
  connected_anchor_ = local;
  Changed(false);
}
void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
  auto_configure_connected_anchor_ = automatic;
  // Switching to automatic captures the anchor anew; switching it off keeps the last value as a
  // starting point.
  Changed(automatic);
}
std::array<JointMotion*, 3> ConfigurableJoint::Motions(bool angular) {
  if (angular) return {&angular_x_motion_, &angular_y_motion_, &angular_z_motion_};
  return {&x_motion_, &y_motion_, &z_motion_};
}
std::array<const JointMotion*, 3> ConfigurableJoint::Motions(bool angular) const {
  if (angular) return {&angular_x_motion_, &angular_y_motion_, &angular_z_motion_};
  return {&x_motion_, &y_motion_, &z_motion_};
}
std::array<const JointDrive*, 3> ConfigurableJoint::Drives(bool angular) const {
  if (angular) return {&angular_x_drive_, &angular_y_drive_, &angular_z_drive_};
  return {&x_drive_, &y_drive_, &z_drive_};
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
  linear_limit_ = std::max(0.0f, metres);
  Changed(false);
}
void ConfigurableJoint::SetAngularLimits(float low_x, float high_x, float y, float z) {
  // Stored as given, even with low above high; BuildJoint sorts the pair.
  low_angular_x_limit_ = low_x;
  high_angular_x_limit_ = high_x;
  angular_y_limit_ = y;
  angular_z_limit_ = z;
  Changed(false);
}
void ConfigurableJoint::SetLinearDrive(int axis, JointDrive drive) {
  JointDrive* drives[3] = {&x_drive_, &y_drive_, &z_drive_};
  *drives[std::clamp(axis, 0, 2)] = drive;
  Changed(false);
}
void ConfigurableJoint::SetAngularDrive(int axis, JointDrive drive) {
  JointDrive* drives[3] = {&angular_x_drive_, &angular_y_drive_, &angular_z_drive_};
  *drives[std::clamp(axis, 0, 2)] = drive;
  Changed(false);
}

// Stays false after enabling until SyncJoints has built the constraint.
bool ConfigurableJoint::IsActive() const { return rec_ && rec_->constraint; }

float ConfigurableJoint::AnchorSeparation() const {
  const Vec3 here = Object().TransformPoint(anchor_);
  const RigidBody* other = connected_body_.Get();
  // With no connected body, the connected anchor is already a world point.
  const Vec3 there = other ? other->Object().TransformPoint(connected_anchor_) : connected_anchor_;
  return glm::length(here - there);
}

namespace physics_internal {

namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// Bullet's middle Euler axis is held within ±90°: give that place to the tightest axis.
RotateOrder OrderFor(const ConfigurableJoint& joint, const float range[3]) {
  (void)joint;
  // Ties go to the lower index. Ranges of 720, 60 and 60 pick axis 1, and RO_XYZ puts y in the
  // middle.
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
    // Covers both a missing body and one not in the world. Raising reconnect makes the joint take
    // the pose the bodies have when it can be built again. Only a missing component is logged, and
    // just once per record.
    if (!a || !a->in_world) {
      // The Bullet world holds a plain pointer, so the constraint must leave it before being
      // destroyed.
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->reconnect = true;
      if (!j->reported_missing_body && !own) {
        engine.Log().Error(joint.Object().Path() + ": ConfigurableJoint needs a RigidBody on the same object");
        j->reported_missing_body = true;
      }
      continue;
    }
    RigidBody* connected = joint.connected_body_.Get();
    BodyRec* b = connected ? connected->rec_ : nullptr;
    if (connected && (!b || !b->in_world)) {
      // Joined to a body that is not in the world (yet): hold nothing until it is.
      if (j->constraint) world.removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->reconnect = true;
      continue;
    }
    btRigidBody* rb_b = b ? b->rb.get() : nullptr;
    // A constraint is bound to particular btRigidBody objects. If either end now has another one,
    // the joint is rebuilt with a fresh pose.
    if (j->constraint && (j->built_a != a->rb.get() || j->built_b != rb_b)) j->reconnect = true;
    if (j->dirty || j->reconnect || !j->constraint) BuildJoint(*j);
  }
}

// Needs a body on the joint's object and Bullet bodies behind both ends; SyncJoints checks this
// before calling, and the pointers are not tested again here.
void WorldImpl::BuildJoint(JointRec& j) {
  ConfigurableJoint& joint = *j.joint;
  RigidBody& own = *joint.Object().GetComponent<RigidBody>();
  btRigidBody& rb_a = *own.rec_->rb;
  RigidBody* connected = joint.connected_body_.Get();
  btRigidBody& rb_b = connected ? *connected->rec_->rb : btTypedConstraint::getFixedBody();
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();

  const SceneObject& oa = own.Object();
  const Vec3 anchor_world = oa.TransformPoint(joint.anchor_);
  const Quat rot_a = oa.WorldRotation();
  // For a joint to the world, the identity makes frame B plain world coordinates.
  const btTransform frame_body_b = connected ? BodyFrame(*connected) : btTransform::getIdentity();
  // The rotation is captured even when the connected anchor is manual. It is A's orientation as
  // seen from B: with A at 30 degrees and B at 10 about the same axis, 20 is stored and counts as
  // angle zero.
  if (j.reconnect) {
    if (joint.auto_configure_connected_anchor_)
      joint.connected_anchor_ = connected ? connected->Object().InverseTransformPoint(anchor_world) : anchor_world;
    // Angles count from the bodies' orientation as joined.
    j.frame_b_rotation = frame_body_b.getRotation().inverse() * ToBt(rot_a);
  }
  const Vec3 anchor_b =
      connected ? connected->Object().TransformPoint(joint.connected_anchor_) : joint.connected_anchor_;
  // Taking the axes from rot_a makes joint axes 0 to 2 the object's own x, y and z.
  const btTransform frame_a = BodyFrame(own).inverse() * MakeTransform(rot_a, anchor_world);
  // The rotation comes from the record, so changing a limit or drive does not move the zero angle.
  btTransform frame_b(j.frame_b_rotation, frame_body_b.inverse() * ToBt(anchor_b));

  float range[3];
  for (int i = 0; i < 3; ++i) {
    const JointMotion m = joint.AngularMotion(i);
    // Total width in degrees: -30 to 30 on x gives 60, and a y or z limit of 30 doubles to 60.
    const float limit = i == 0 ? joint.high_angular_x_limit_ - joint.low_angular_x_limit_
                               : 2.0f * (i == 1 ? joint.angular_y_limit_ : joint.angular_z_limit_);
    // Free counts as 720, wider than a limit of 180 either way (360), so locked and ordinary
    // limited axes come first for the middle place.
    range[i] = m == JointMotion::Locked ? 0.0f : m == JointMotion::Limited ? std::abs(limit) : 720.0f;
  }
  auto c = std::make_unique<btGeneric6DofSpring2Constraint>(rb_a, rb_b, frame_a, frame_b, OrderFor(joint, range));

  btVector3 lin_lo, lin_hi, ang_lo, ang_hi;
  for (int i = 0; i < 3; ++i) {
    switch (joint.LinearMotion(i)) {
      case JointMotion::Locked: lin_lo[i] = lin_hi[i] = 0; break;
      case JointMotion::Limited: lin_lo[i] = -joint.linear_limit_; lin_hi[i] = joint.linear_limit_; break;
      // Bullet treats an axis whose lower limit exceeds its upper one as free.
      case JointMotion::Free: lin_lo[i] = 1; lin_hi[i] = -1; break;
    }
    float lo = i == 0 ? joint.low_angular_x_limit_ : -(i == 1 ? joint.angular_y_limit_ : joint.angular_z_limit_);
    float hi = i == 0 ? joint.high_angular_x_limit_ : (i == 1 ? joint.angular_y_limit_ : joint.angular_z_limit_);
    switch (joint.AngularMotion(i)) {
      case JointMotion::Locked: ang_lo[i] = ang_hi[i] = 0; break;
      // Sorting matters because a reversed pair would read as a free axis. Bullet takes radians:
      // 30 degrees becomes about 0.524.
      case JointMotion::Limited: ang_lo[i] = std::min(lo, hi) * kDegrees; ang_hi[i] = std::max(lo, hi) * kDegrees; break;
      case JointMotion::Free: ang_lo[i] = 1; ang_hi[i] = -1; break;
    }
  }
  c->setLinearLowerLimit(lin_lo);
  c->setLinearUpperLimit(lin_hi);
  c->setAngularLowerLimit(ang_lo);
  c->setAngularUpperLimit(ang_hi);
  // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, so index 4 is the angular y
  // drive.
  for (int i = 0; i < 6; ++i) {
    const JointDrive& d = i < 3 ? *joint.Drives(false)[i] : *joint.Drives(true)[i - 3];
    // A damper alone is enough to enable the drive; it then slows motion without pulling back.
    if (d.spring <= 0.0f && d.damper <= 0.0f) continue;
    c->enableSpring(i, true);
    c->setStiffness(i, d.spring);
    c->setDamping(i, d.damper);
    // Zero is where the anchors meet, or the orientation as joined, so that is where the spring
    // pulls.
    c->setEquilibriumPoint(i, 0.0f);
  }
  // The true turns off collisions between the two joined bodies.
  world.addConstraint(c.get(), true);
  // A sleeping body would not respond to the new constraint until something else woke it.
  rb_a.activate(true);
  if (connected) rb_b.activate(true);
  j.constraint = std::move(c);
  // Kept for the comparison in SyncJoints, where null likewise means the world.
  j.built_a = &rb_a;
  j.built_b = connected ? &rb_b : nullptr;
  j.dirty = false;
  j.reconnect = false;
}

}  // namespace physics_internal
}  // namespace platform
