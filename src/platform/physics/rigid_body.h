#pragma once
// RigidBody: makes its object move under physics. Its shape is the compound of the colliders
// on its object and below it (down to the next RigidBody). A kinematic body follows its
// object's transform and pushes dynamic bodies; a dynamic body writes its pose back to the
// object after every physics step. Moving the object by hand teleports the body. An
// interpolated body is drawn between its last two steps by how far the frame has run into the
// next one, so it moves smoothly when frames and steps do not line up (60 Hz frames, 50 Hz
// steps); physics and FixedUpdate still see its stepped pose.
// Units: kg, m, m/s, rad/s, N.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace platform {

class ComponentRegistry;
class PhysicsWorld;
namespace physics_internal {
struct WorldImpl;
struct BodyRec;
}

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  float Mass() const { return mass_; }
  void SetMass(float kg);
  bool IsKinematic() const { return is_kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use);
  // Linear and angular damping, 1/s.
  float Drag() const { return drag_; }
  float AngularDrag() const { return angular_drag_; }
  void SetDrag(float linear, float angular);
  // In the object's local frame; where gravity and forces act.
  const Vec3& CenterOfMass() const { return center_of_mass_; }
  void SetCenterOfMass(const Vec3& local);

  bool Interpolate() const { return interpolate_; }
  void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }

  BodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(BodyConstraints constraints);

  Vec3 Velocity() const;
  void SetVelocity(const Vec3& metres_per_second);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& radians_per_second);
  // Velocity of a world point fixed to the body.
  Vec3 PointVelocity(const Vec3& world_point) const;
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& world_point, ForceMode mode = ForceMode::Force);
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_internal::WorldImpl;
  friend void RegisterPhysicsComponents(ComponentRegistry&);

  float mass_ = 1.0f;
  bool is_kinematic_ = false;
  bool use_gravity_ = true;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  Vec3 center_of_mass_{0.0f};
  bool interpolate_ = false;
  BodyConstraints constraints_;
  // Velocities given before the body exists in the world.
  Vec3 pending_velocity_{0.0f};
  Vec3 pending_angular_velocity_{0.0f};
  PhysicsWorld* world_ = nullptr;
  physics_internal::BodyRec* rec_ = nullptr;
};

}  // namespace platform
