#include "platform/vehicle/raycast_wheels.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/physics/internal/bullet_world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_wheel.h"

namespace platform {

using namespace physics_internal;

namespace {

// Bullet's default raycaster stops at the first object and drops it when it is a trigger,
// so the wheel finds no ground. This one looks through triggers and its own chassis.
class SolidRaycaster final : public btVehicleRaycaster {
 public:
  SolidRaycaster(const WorldImpl& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    auto hit = world_.CastRay(from, to, kMaskSolid, &chassis_);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = hit->point;
    result.m_hitNormalInWorld = hit->normal.normalized();
    result.m_distFraction = hit->fraction;
    return const_cast<btCollisionObject*>(hit->object);
  }

 private:
  const WorldImpl& world_;
  const btRigidBody& chassis_;
};

}  // namespace

struct RaycastWheels::Impl {
  WorldImpl* world = nullptr;
  btRigidBody* chassis = nullptr;
  RigidBody* chassis_component = nullptr;
  std::unique_ptr<SolidRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
};

RaycastWheels::RaycastWheels() : impl_(std::make_unique<Impl>()) {}
RaycastWheels::~RaycastWheels() { Release(); }

bool RaycastWheels::Built() const { return impl_->vehicle != nullptr; }

void RaycastWheels::Release() {
  if (impl_->vehicle && impl_->world) impl_->world->world.removeAction(impl_->vehicle.get());
  impl_->vehicle.reset();
  impl_->raycaster.reset();
  impl_->chassis = nullptr;
  impl_->chassis_component = nullptr;
}

bool RaycastWheels::Ensure(PhysicsWorld& world, RigidBody& chassis, const std::vector<Ref<VehicleWheel>>& wheels) {
  WorldImpl& w = world.Internal();
  btRigidBody* rb = w.BulletBody(chassis);
  if (impl_->vehicle && rb == impl_->chassis) return true;
  Release();
  if (!rb) return false;
  impl_->world = &w;
  impl_->chassis = rb;
  impl_->chassis_component = &chassis;
  impl_->raycaster = std::make_unique<SolidRaycaster>(w, *rb);
  impl_->vehicle = std::make_unique<btRaycastVehicle>(impl_->tuning, rb, impl_->raycaster.get());
  impl_->vehicle->setCoordinateSystem(0, 1, 2);
  rb->setActivationState(DISABLE_DEACTIVATION);

  const SceneObject& body = chassis.Object();
  const Vec3 com = chassis.CenterOfMass() * body.WorldScale();
  const float mass = chassis.Mass();
  const int count = std::max<int>(1, static_cast<int>(wheels.size()));
  for (const auto& ref : wheels) {
    VehicleWheel* wheel = ref.Get();
    if (!wheel) continue;
    if (!wheel->rest_captured_) {
      wheel->rest_local_ = body.InverseTransformPoint(wheel->Object().WorldPosition()) * body.WorldScale();
      wheel->rest_rotation_ = wheel->Object().LocalRotation();
      wheel->rest_captured_ = true;
    }
    const WheelSettings& s = wheel->Settings();
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = s.suspension_stiffness;
    tuning.m_suspensionCompression = s.damping_compression;
    tuning.m_suspensionDamping = s.damping_relaxation;
    tuning.m_maxSuspensionTravelCm = s.suspension_travel * 100.0f;
    tuning.m_frictionSlip = s.friction_slip;
    // Room for three times the static load of one wheel.
    tuning.m_maxSuspensionForce = mass * 9.81f * 3.0f / static_cast<float>(count) * 3.0f;
    const Vec3 mount = wheel->rest_local_ + Vec3(0.0f, s.suspension_rest_length, 0.0f) - com;
    btWheelInfo& info = impl_->vehicle->addWheel(ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 s.suspension_rest_length, s.radius, tuning, s.steered);
    info.m_rollInfluence = s.roll_influence;
  }
  w.world.addAction(impl_->vehicle.get());
  impl_->vehicle->resetSuspension();
  return true;
}

int RaycastWheels::WheelCount() const { return impl_->vehicle ? impl_->vehicle->getNumWheels() : 0; }

void RaycastWheels::SetSteering(int wheel, float radians) {
  if (impl_->vehicle && wheel < WheelCount()) impl_->vehicle->setSteeringValue(radians, wheel);
}

void RaycastWheels::SetEngineForce(int wheel, float newtons) {
  if (impl_->vehicle && wheel < WheelCount()) impl_->vehicle->applyEngineForce(newtons, wheel);
}

void RaycastWheels::SetBrakeForce(int wheel, float newtons, float step_seconds) {
  if (impl_->vehicle && wheel < WheelCount()) impl_->vehicle->setBrake(std::max(0.0f, newtons) * step_seconds, wheel);
}

float RaycastWheels::ForwardSpeed() const {
  return impl_->vehicle ? impl_->vehicle->getCurrentSpeedKmHour() / 3.6f : 0.0f;
}

void RaycastWheels::UpdateWheels(const std::vector<Ref<VehicleWheel>>& wheels) {
  if (!impl_->vehicle) return;
  // Each wheel's pose follows from the chassis object's, which the step has just written: its
  // hard point dropped by the suspension, turned by the steering about the chassis' up axis and
  // spun about its axle (what Bullet's wheel transform is, without its second world fix).
  // Wheels on the body or on a group right on it are placed in the body's frame: no world
  // matrices to build and invert, and no rounding of world coordinates far from the origin.
  const SceneObject& body = impl_->chassis_component->Object();
  const Vec3 body_scale = body.WorldScale();
  const bool unscaled = body_scale == Vec3(1.0f);  // dividing by one would change nothing
  // The wheels mostly share one parent: its frame once per call.
  const SceneObject* parent = nullptr;
  bool on_body = false, plain = false;
  Mat4 to_parent(1.0f);  // from the body's frame for a group on the body, else from the world
  Quat to_parent_rotation(1.0f, 0.0f, 0.0f, 0.0f);
  int index = 0;
  for (const auto& ref : wheels) {
    VehicleWheel* wheel = ref.Get();
    if (!wheel) continue;
    if (index >= WheelCount()) break;
    const btWheelInfo& info = impl_->vehicle->getWheelInfo(index);
    wheel->state_.in_contact = info.m_raycastInfo.m_isInContact;
    wheel->state_.suspension_length = info.m_raycastInfo.m_suspensionLength;
    wheel->state_.rotation = info.m_rotation;
    wheel->state_.steer_angle = info.m_steering;
    SceneObject& o = wheel->Object();
    if (o.Parent() != parent) {
      parent = o.Parent();
      on_body = parent == &body || (parent && parent->Parent() == &body);
      // A group at the body's origin, unturned and unscaled, is the body's frame itself.
      plain = parent == &body || (on_body && parent->LocalPosition() == Vec3(0.0f) &&
                                  parent->LocalRotation() == Quat(1.0f, 0.0f, 0.0f, 0.0f) && parent->LocalScale() == Vec3(1.0f));
      if (on_body && !plain) {
        to_parent = glm::inverse(parent->LocalMatrix());
        to_parent_rotation = glm::inverse(parent->LocalRotation());
      } else if (!on_body) {
        to_parent = (parent ? glm::inverse(parent->LocalToWorld()) : Mat4(1.0f)) * body.LocalToWorld();
        to_parent_rotation = (parent ? glm::inverse(parent->WorldRotation()) : Quat(1.0f, 0.0f, 0.0f, 0.0f)) * body.WorldRotation();
      }
    }
    const Vec3 drop(0.0f, info.m_suspensionRestLength1 - info.m_raycastInfo.m_suspensionLength, 0.0f);
    const Vec3 at = wheel->rest_local_ + drop;
    const Vec3 in_body = unscaled ? at : at / glm::max(body_scale, Vec3(1e-6f));
    // Unsteered wheels (most of them) skip the turn about the up axis: it would be exactly none.
    const Quat spin = glm::angleAxis(info.m_rotation, Vec3(1, 0, 0));
    const Quat turn = info.m_steering == 0.0f ? spin : glm::angleAxis(info.m_steering, Vec3(0, 1, 0)) * spin;
    o.SetLocalPosition(plain ? in_body : Vec3(to_parent * Vec4(in_body, 1.0f)));
    o.SetLocalRotation(plain ? turn * wheel->rest_rotation_ : to_parent_rotation * turn * wheel->rest_rotation_);
    ++index;
  }
}

}  // namespace platform
