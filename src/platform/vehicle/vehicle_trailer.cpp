/*
 * Rolls and brakes a trailer on ray-cast wheels. While enabled, the component's Impl listens to
 * the physics world: before a step it sets the wheel forces from the tractor's brake level, after
 * it the wheel components are updated. OnEnable must have supplied the world and body first;
 * without a body the force step does nothing.
 */
#include "platform/vehicle/vehicle_trailer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/raycast_wheels.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace platform {

struct VehicleTrailer::Impl final : physics_internal::StepListener {
  explicit Impl(VehicleTrailer& t) : owner(t) {}

  void BeforePhysicsStep(float dt) override {
    if (!body || !wheels.Ensure(*world, *body, owner.wheels_)) return;
    VehicleController* tractor = owner.Tractor();
    // With no tractor the level is 1, the full brake, which keeps an uncoupled trailer parked.
    const float level = tractor ? tractor->BrakeLevel() : 1.0f;
    // Each wheel's share in newtons: 8000 kg on 4 wheels at 0.01 gives 784.8 / 4 = 196.2. The
    // floor of 1 avoids dividing by zero.
    const float rolling = owner.rolling_resistance_ * body->Mass() * 9.81f / static_cast<float>(std::max(1, wheels.WheelCount()));
    int index = 0;
    for (auto& ref : owner.wheels_) {
      VehicleWheel* w = ref.Get();
      if (!w) continue;
      const float radius = std::max(0.05f, w->Settings().radius);
      wheels.SetEngineForce(index, 0.0f);
      wheels.SetSteering(index, 0.0f);
      // Torque over radius gives force: full brake with 12000 N·m and 0.5 m is 24000 N, plus
      // rolling. Empty refs take no index.
      wheels.SetBrakeForce(index, level * owner.brake_torque_ / radius + rolling, dt);
      ++index;
    }
  }
  void AfterPhysicsStep(float) override { wheels.UpdateWheels(owner.wheels_); }
  void BodyLost(RigidBody& lost) override {
    if (&lost == body) wheels.Release();
  }

  VehicleTrailer& owner;
  RaycastWheels wheels;
  PhysicsWorld* world = nullptr;
  RigidBody* body = nullptr;
};

VehicleTrailer::VehicleTrailer() : impl_(std::make_unique<Impl>(*this)) {}

VehicleTrailer::~VehicleTrailer() {
  // The world holds a raw pointer to impl_, so it must go before impl_ dies. World is null if
  // never enabled.
  if (impl_->world) impl_->world->Internal().RemoveListener(impl_.get());
}

void VehicleTrailer::OnEnable() {
  impl_->world = &RequirePhysics(GetEngine(), "VehicleTrailer");
  impl_->body = Object().GetComponent<RigidBody>();
  if (!impl_->body) GetEngine().Log().Error(Object().Path() + ": VehicleTrailer needs a RigidBody on the same object");
  impl_->world->Internal().AddListener(impl_.get());
  for (auto& part : standing_parts_)
    if (part) part->SetActive(false);
}

void VehicleTrailer::OnDisable() {
  if (impl_->world) impl_->world->Internal().RemoveListener(impl_.get());
  impl_->wheels.Release();
  // A trailer being destroyed must not bring its standing parts back into view.
  if (IsDestroyPending() || Object().IsDestroyPending()) return;
  for (auto& part : standing_parts_)
    if (part && !part->IsDestroyPending()) part->SetActive(true);
}

void VehicleTrailer::SetWheels(std::vector<Ref<VehicleWheel>> wheels) {
  wheels_ = std::move(wheels);
  // Drops wheels built from the old list; the next step calls Ensure with the new one.
  impl_->wheels.Release();
}

VehicleController* VehicleTrailer::Tractor() const {
  // Joints come first; the parent chain is the fallback for a trailer placed under its truck.
  for (auto* joint : Object().GetComponents<ConfigurableJoint>())
    if (RigidBody* other = joint->ConnectedBody())
      if (auto* truck = other->Object().GetComponentInParent<VehicleController>()) return truck;
  return Object().Parent() ? Object().Parent()->GetComponentInParent<VehicleController>() : nullptr;
}

int VehicleTrailer::WheelsInContact() const {
  int n = 0;
  for (auto& w : wheels_) n += w && w->State().in_contact;
  return n;
}

}  // namespace platform
