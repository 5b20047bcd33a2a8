#pragma once
// ConfigurableJoint: ties the RigidBody on its object to a connected body (or to the world when
// there is none) with six degrees of freedom, each locked, limited or free, and optional spring
// drives. The anchor is a point in this object's local frame; the connected anchor is the same
// point in the connected object's frame. While automatic configuration is on, the connected
// anchor is taken from where the two bodies are when they are joined, so the joint holds them
// as they stand; turn it off and set the connected anchor to pull the bodies to a chosen place.
// Angles are limited relative to the bodies' orientation when joined. Units: m, degrees, N/m,
// N·s/m (N·m/rad and N·m·s/rad for angular drives).
#include <array>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class ComponentRegistry;
class PhysicsWorld;
class RigidBody;
namespace physics_internal {
struct WorldImpl;
struct JointRec;
}

enum class JointMotion { Locked, Limited, Free };

struct JointDrive {
  float spring = 0.0f;  // 0: no drive on that axis
  float damper = 0.0f;
  bool operator==(const JointDrive&) const = default;
};

class ConfigurableJoint final : public Component {
 public:
  ~ConfigurableJoint() override;

  RigidBody* ConnectedBody() const { return connected_body_.Get(); }
  void SetConnectedBody(RigidBody* body);
  const Vec3& Anchor() const { return anchor_; }
  void SetAnchor(const Vec3& local);
  // With automatic configuration on, the value found when the joint was last built.
  const Vec3& ConnectedAnchor() const { return connected_anchor_; }
  void SetConnectedAnchor(const Vec3& local_to_connected);
  bool AutoConfigureConnectedAnchor() const { return auto_configure_connected_anchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);

  // Axes 0..2 are x, y, z of this object's frame.
  JointMotion LinearMotion(int axis) const { return *Motions(false)[axis]; }
  JointMotion AngularMotion(int axis) const { return *Motions(true)[axis]; }
  void SetLinearMotion(int axis, JointMotion motion);
  void SetAngularMotion(int axis, JointMotion motion);
  // Limited linear axes move within ±limit (m).
  void SetLinearLimit(float metres);
  // Limited angular axes: x within [low, high], y within ±y, z within ±z (degrees).
  void SetAngularLimits(float low_x, float high_x, float y, float z);
  void SetLinearDrive(int axis, JointDrive drive);
  void SetAngularDrive(int axis, JointDrive drive);

  // World distance between the anchor and the connected anchor now; 0 once the joint holds.
  float AnchorSeparation() const;
  // Whether the joint is in the physics world (it needs a RigidBody on its own object).
  bool IsActive() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct physics_internal::WorldImpl;
  friend void RegisterPhysicsComponents(ComponentRegistry&);
  void Changed(bool reconnect);
  std::array<JointMotion*, 3> Motions(bool angular);
  std::array<const JointMotion*, 3> Motions(bool angular) const;
  std::array<const JointDrive*, 3> Drives(bool angular) const;

  Ref<RigidBody> connected_body_;
  Vec3 anchor_{0.0f};
  Vec3 connected_anchor_{0.0f};
  bool auto_configure_connected_anchor_ = true;
  JointMotion x_motion_ = JointMotion::Locked;
  JointMotion y_motion_ = JointMotion::Locked;
  JointMotion z_motion_ = JointMotion::Locked;
  JointMotion angular_x_motion_ = JointMotion::Free;
  JointMotion angular_y_motion_ = JointMotion::Free;
  JointMotion angular_z_motion_ = JointMotion::Free;
  float linear_limit_ = 0.0f;
  float low_angular_x_limit_ = -30.0f;
  float high_angular_x_limit_ = 30.0f;
  float angular_y_limit_ = 30.0f;
  float angular_z_limit_ = 30.0f;
  JointDrive x_drive_, y_drive_, z_drive_;
  JointDrive angular_x_drive_, angular_y_drive_, angular_z_drive_;
  PhysicsWorld* world_ = nullptr;
  physics_internal::JointRec* rec_ = nullptr;
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::JointMotion> {
  static constexpr std::array<std::string_view, 3> names{"Locked", "Limited", "Free"};
};

// Scene files give a drive as {"spring": 0, "damper": 0}.
template <>
struct platform::FieldCodec<platform::JointDrive> {
  static void Read(JsonView j, const FieldContext& c, JointDrive& out) {
    if (!j.is_object()) ThrowExpected("an object with spring and damper", j);
    JointDrive d;
    for (auto& [key, value] : j.items()) {
      if (key == "spring") FieldCodec<float>::Read(value, c, d.spring);
      else if (key == "damper") FieldCodec<float>::Read(value, c, d.damper);
      else throw FieldError("unknown drive field \"" + std::string(key) + "\" (spring, damper)");
    }
    out = d;
  }
  static Json Write(const JointDrive& d) { return Json{{"spring", d.spring}, {"damper", d.damper}}; }
};
