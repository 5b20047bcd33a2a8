/*
 * Places the camera once per LateUpdate: it makes sure of a target, eases a heading and a height
 * toward it, adds the player's swing, then lets raycasts pull the place in before the camera turns
 * to the look point. The eased values live in yaw_ and camera_height_, apart from the final
 * position, so a wall that shortens one frame does not disturb the easing. SetTarget arms snap_,
 * which the next placement uses up to skip the easing once.
 */
#include "platform/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {
constexpr float kPi = 3.14159265358979f;

// Brings an angle into -pi..pi so that easing takes the short way: from 3.1 to -3.1 the raw
// difference is -6.2, wrapped it is about +0.08.
float WrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}
}  // namespace

void ChaseCamera::SetTarget(SceneObject* target) {
  target_ = target;
  snap_ = true;
}

// Clamped, not wrapped: the swing stops in front of the target and unwinds the way it came.
void ChaseCamera::Orbit(float radians) { orbit_ = std::clamp(orbit_ + radians, -kPi, kPi); }

bool ChaseCamera::AdoptPlayerVehicle() {
  if (target_) return true;
  for (auto* vehicle : GetEngine().FindObjectsOfType<VehicleController>())
    if (vehicle->IsActivePlayerVehicle()) {
      SetTarget(&vehicle->Object());
      return true;
    }
  return false;
}

void ChaseCamera::OnEnable() { AdoptPlayerVehicle(); }

void ChaseCamera::LateUpdate() {
  if (!AdoptPlayerVehicle()) return;
  SceneObject* target = target_.Get();
  const float dt = Time().DeltaTime();
  const Vec3 forward = target->Forward();
  const float wanted_yaw = std::atan2(forward.x, forward.z);
  const float wanted_height = target->WorldPosition().y + height_;
  if (snap_) {
    yaw_ = wanted_yaw;
    camera_height_ = wanted_height;
    snap_ = false;
  } else {
    // The share is capped at 1 so that a long frame lands on the target instead of overshooting.
    // At 3 per second a 0.02 s frame closes 6% of the gap.
    yaw_ = WrapAngle(yaw_ + WrapAngle(wanted_yaw - yaw_) * std::min(1.0f, rotation_damping_ * dt));
    camera_height_ += (wanted_height - camera_height_) * std::min(1.0f, height_damping_ * dt);
  }

  if (!orbit_held_) orbit_ -= orbit_ * std::min(1.0f, orbit_return_ * dt);

  const Vec3 look = target->WorldPosition() + Vec3(0.0f, look_height_, 0.0f);
  const float yaw = yaw_ + orbit_;
  Vec3 wanted = target->WorldPosition() - Vec3(std::sin(yaw), 0.0f, std::cos(yaw)) * distance_;
  wanted.y = camera_height_;

  if (auto* physics = GetEngine().GetSystem<PhysicsWorld>()) {
    RaycastQuery query;
    query.hit_triggers = false;
    query.ignore_hierarchy = target;
    const Vec3 back = wanted - look;
    const float length = glm::length(back);
    // The ray reaches clearance_ past the wanted place, so a wall just behind it counts too. With
    // 0.4 m clearance a hit at 5 m puts the camera at 4.6 m, and never nearer than 0.5 m to the
    // look point.
    if (length > 1e-3f)
      if (auto hit = physics->Raycast(look, back, length + clearance_, query))
        wanted = look + back / length * std::max(0.5f, hit->distance - clearance_);
    if (auto ground = physics->Raycast(wanted + Vec3(0.0f, 50.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f, query))
      wanted.y = std::max(wanted.y, ground->point.y + clearance_);
  }
  Object().SetWorldPosition(wanted);
  const Vec3 view = look - wanted;
  if (glm::length(view) > 1e-4f) Object().SetWorldRotation(glm::quatLookAtLH(glm::normalize(view), Vec3(0, 1, 0)));
}

}  // namespace platform
