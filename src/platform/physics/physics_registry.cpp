// Scene-file names and fields of the physics components.
#include "platform/engine/component_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

// Tells the component registry which physics components a scene file can name and which member
// each field name is bound to. Every Register call returns a type description that further Field
// calls extend. Two local helpers add the fields that several colliders share, so each collider's
// own fields are chained after the common ones. The quoted names are what scene files refer to, so
// changing one affects existing scenes, while a member can be renamed freely if its pointer here
// follows.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // Returns the same description it was given, so the caller can go on chaining fields. A field
  // added here reaches every collider type below.
  auto collider_fields = [](ComponentType& type) -> ComponentType& {
    return type.Field("isTrigger", &Collider::is_trigger_)
        .Field("center", &Collider::center_)
        .Field("friction", &Collider::friction_)
        .Field("restitution", &Collider::restitution_);
  };
  registry.Register<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass_)
      .Field("isKinematic", &RigidBody::is_kinematic_)
      .Field("useGravity", &RigidBody::use_gravity_)
      .Field("drag", &RigidBody::drag_)
      .Field("angularDrag", &RigidBody::angular_drag_)
      .Field("centerOfMass", &RigidBody::center_of_mass_)
      .Field("interpolate", &RigidBody::interpolate_)
      .Field("constraints", &RigidBody::constraints_);
  // The collider's size is bound on BoxCollider itself; TerrainCollider below has a separate
  // member under the same field name.
  collider_fields(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size_);
  collider_fields(registry.Register<SphereCollider>("SphereCollider"))
      .Field("radius", &SphereCollider::radius_);
  // Builds on collider_fields, so capsule and cylinder get the common fields as well as radius,
  // height and direction. The members belong to their shared base, AxialCollider.
  auto axial_fields = [&](ComponentType& type) -> ComponentType& {
    return collider_fields(type)
        .Field("radius", &AxialCollider::radius_)
        .Field("height", &AxialCollider::height_)
        .Field("direction", &AxialCollider::direction_);
  };
  axial_fields(registry.Register<CapsuleCollider>("CapsuleCollider"));
  axial_fields(registry.Register<CylinderCollider>("CylinderCollider"));
  // The sample counts and the heights are separate fields, and nothing here checks that they
  // agree.
  collider_fields(registry.Register<TerrainCollider>("TerrainCollider"))
      .Field("samplesX", &TerrainCollider::samples_x_)
      .Field("samplesZ", &TerrainCollider::samples_z_)
      .Field("size", &TerrainCollider::size_)
      .Field("heights", &TerrainCollider::heights_);
  collider_fields(registry.Register<MeshCollider>("MeshCollider"))
      .Field("vertices", &MeshCollider::vertices_)
      .Field("indices", &MeshCollider::indices_);
  // Not a collider, so it goes through neither helper and lists all its fields itself.
  registry.Register<ConfigurableJoint>("ConfigurableJoint")
      .Field("connectedBody", &ConfigurableJoint::connected_body_)
      .Field("anchor", &ConfigurableJoint::anchor_)
      .Field("connectedAnchor", &ConfigurableJoint::connected_anchor_)
      .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::auto_configure_connected_anchor_)
      .Field("xMotion", &ConfigurableJoint::x_motion_)
      .Field("yMotion", &ConfigurableJoint::y_motion_)
      .Field("zMotion", &ConfigurableJoint::z_motion_)
      .Field("angularXMotion", &ConfigurableJoint::angular_x_motion_)
      .Field("angularYMotion", &ConfigurableJoint::angular_y_motion_)
      .Field("angularZMotion", &ConfigurableJoint::angular_z_motion_)
      .Field("linearLimit", &ConfigurableJoint::linear_limit_)
      .Field("lowAngularXLimit", &ConfigurableJoint::low_angular_x_limit_)
      .Field("highAngularXLimit", &ConfigurableJoint::high_angular_x_limit_)
      .Field("angularYLimit", &ConfigurableJoint::angular_y_limit_)
      .Field("angularZLimit", &ConfigurableJoint::angular_z_limit_)
      .Field("xDrive", &ConfigurableJoint::x_drive_)
      .Field("yDrive", &ConfigurableJoint::y_drive_)
      .Field("zDrive", &ConfigurableJoint::z_drive_)
      .Field("angularXDrive", &ConfigurableJoint::angular_x_drive_)
      .Field("angularYDrive", &ConfigurableJoint::angular_y_drive_)
      .Field("angularZDrive", &ConfigurableJoint::angular_z_drive_);
}

}  // namespace platform
