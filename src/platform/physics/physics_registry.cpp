// Scene-file names and fields of the physics components.
#include "platform/engine/component_registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace platform {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  auto ColliderFields = [](ComponentType& type) -> ComponentType& {
    return type.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("friction", &Collider::friction_)
        .Field("restitution", &Collider::restitution_);
  };
  registry.Register<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass_)
      .Field("isKinematic", &RigidBody::isKinematic_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("drag", &RigidBody::drag_)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Field("centerOfMass", &RigidBody::centerOfMass_)
      .Field("interpolate", &RigidBody::interpolate_)
      .Field("constraints", &RigidBody::constraints_);
  ColliderFields(registry.Register<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size_);
  ColliderFields(registry.Register<SphereCollider>("SphereCollider"))
      .Field("radius", &SphereCollider::radius_);
  auto AxialFields = [&](ComponentType& type) -> ComponentType& {
    return ColliderFields(type)
        .Field("radius", &AxialCollider::radius_)
        .Field("height", &AxialCollider::height_)
        .Field("direction", &AxialCollider::direction_);
  };
  AxialFields(registry.Register<CapsuleCollider>("CapsuleCollider"));
  AxialFields(registry.Register<CylinderCollider>("CylinderCollider"));
  ColliderFields(registry.Register<TerrainCollider>("TerrainCollider"))
      .Field("samplesX", &TerrainCollider::samplesX_)
      .Field("samplesZ", &TerrainCollider::samplesZ_)
      .Field("size", &TerrainCollider::size_)
      .Field("heights", &TerrainCollider::heights_);
  ColliderFields(registry.Register<MeshCollider>("MeshCollider"))
      .Field("vertices", &MeshCollider::vertices_)
      .Field("indices", &MeshCollider::indices_);
  registry.Register<ConfigurableJoint>("ConfigurableJoint")
      .Field("connectedBody", &ConfigurableJoint::connectedBody_)
      .Field("anchor", &ConfigurableJoint::anchor_)
      .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor_)
      .Field("xMotion", &ConfigurableJoint::xMotion_)
      .Field("yMotion", &ConfigurableJoint::yMotion_)
      .Field("zMotion", &ConfigurableJoint::zMotion_)
      .Field("angularXMotion", &ConfigurableJoint::angularXMotion_)
      .Field("angularYMotion", &ConfigurableJoint::angularYMotion_)
      .Field("angularZMotion", &ConfigurableJoint::angularZMotion_)
      .Field("linearLimit", &ConfigurableJoint::linearLimit_)
      .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_)
      .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_)
      .Field("angularYLimit", &ConfigurableJoint::angularYLimit_)
      .Field("angularZLimit", &ConfigurableJoint::angularZLimit_)
      .Field("xDrive", &ConfigurableJoint::xDrive_)
      .Field("yDrive", &ConfigurableJoint::yDrive_)
      .Field("zDrive", &ConfigurableJoint::zDrive_)
      .Field("angularXDrive", &ConfigurableJoint::angularXDrive_)
      .Field("angularYDrive", &ConfigurableJoint::angularYDrive_)
      .Field("angularZDrive", &ConfigurableJoint::angularZDrive_);
}

}  // namespace platform
