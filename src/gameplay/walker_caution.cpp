#include "gameplay/walker_caution.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

// m above the feet: a bumper or a wheel, and a trailer's deck, clear of the road between its wheels.
constexpr float kEyeHeights[] = {0.5f, 1.7f};
constexpr float kGlances[] = {-30.0f, 0.0f, 30.0f};  // degrees either side of the way
constexpr float kStillSpeed = 0.2f;   // m/s: slower than this, the walker is not heading anywhere

// A vehicle: a moving body (not a walker, not part of the street).
bool IsVehicle(const platform::RaycastHit& hit) {
  const platform::RigidBody* body = hit.body.Get();
  if (!body) return false;
  const platform::SceneObject& o = body->Object();
  return !o.GetComponent<platform::NavAgent>();
}

}  // namespace

void WalkerCaution::Update() {
  if (!agent_) agent_ = GetComponent<platform::NavAgent>();
  platform::NavAgent* agent = agent_.Get();
  auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
  if (!agent || !physics) return;
  // Where it is going: its motion, or while waiting, the way it faces.
  platform::Vec3 way = agent->Velocity();
  way.y = 0.0f;
  if (glm::length(way) < kStillSpeed) way = Object().Forward();
  way.y = 0.0f;
  if (glm::length(way) < 1e-3f) return;
  way = glm::normalize(way);
  platform::RaycastQuery query;
  query.hit_triggers = false;
  query.ignore_hierarchy = &Object();
  // A glance ahead and to either side, low and high.
  bool wait = false;
  for (const float height : kEyeHeights)
    for (const float angle : kGlances) {
      const platform::Vec3 dir = glm::angleAxis(glm::radians(angle), platform::Vec3(0.0f, 1.0f, 0.0f)) * way;
      const auto hit = physics->Raycast(Object().WorldPosition() + platform::Vec3(0.0f, height, 0.0f), dir, lookAhead, query);
      wait = wait || (hit && IsVehicle(*hit));
    }
  if (wait != IsWaiting) {
    IsWaiting = wait;
    agent->SetStopped(wait);
  }
}
