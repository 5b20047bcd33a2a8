#include "gameplay/walker_caution.h"

#include <cmath>

#include "gameplay/game_play.h"
#include "gameplay/patrol.h"
#include "gameplay/traffic_car.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

using platform::Vec3;

// m above the feet: a bumper or a wheel, and a trailer's deck, clear of the road between its wheels.
constexpr float kEyeHeights[] = {0.5f, 1.7f};
constexpr float kGlances[] = {-30.0f, 0.0f, 30.0f};  // degrees either side of the way
constexpr float kStillSpeed = 0.2f;     // m/s: slower than this, the walker is not heading anywhere
constexpr float kKerb = 3.0f;           // m from a patrol point: still on the sidewalk
constexpr float kInFront = 2.5f;       // m: on the road, what stands this close in front stops it
constexpr float kNear = 20.0f;          // m: a vehicle this close keeps a walker on the kerb
constexpr float kMoving = 0.5f;         // m/s: a vehicle slower than this has stopped to let it cross
constexpr double kLookForCars = 2.0;    // s between searches for the town's cars

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A vehicle: a body that is not a walker.
bool IsVehicle(const platform::RaycastHit& hit) {
  const platform::RigidBody* body = hit.body.Get();
  return body && !body->Object().GetComponent<platform::NavAgent>();
}

}  // namespace

bool WalkerCaution::OnKerb() const {
  const auto* patrol = GetComponent<Patrol>();
  if (!patrol) return false;
  for (const auto& point : patrol->points)
    if (point && FlatDistance(point->WorldPosition(), Object().WorldPosition()) < kKerb) return true;
  return false;
}

bool WalkerCaution::VehicleNear() {
  const double now = Time().Time();
  if (now - cars_seen_ >= kLookForCars || now < cars_seen_) {
    cars_seen_ = now;
    cars_.clear();
    for (auto* car : GetEngine().FindObjectsOfType<TrafficCar>()) cars_.emplace_back(&car->Object());
  }
  const Vec3 me = Object().WorldPosition();
  if (GamePlay* rig = GamePlay::Instance()) {
    // The truck and everything it pulls.
    std::vector<platform::SceneObject*> parts{&rig->Object()};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const auto* body = parts[i]->GetComponent<platform::RigidBody>();
      if (body && glm::length(body->Velocity()) > kMoving && FlatDistance(parts[i]->WorldPosition(), me) < kNear)
        return true;
      if (i == 0)
        for (platform::SceneObject* child : parts[0]->Children())
          if (child->GetComponent<platform::RigidBody>()) parts.push_back(child);
    }
  }
  for (const auto& car : cars_)
    if (car && car->ActiveInHierarchy() && FlatDistance(car->WorldPosition(), me) < kNear)
      if (const auto* traffic = car->GetComponent<TrafficCar>(); traffic && traffic->Speed() > kMoving) return true;
  return false;
}

bool WalkerCaution::VehicleAhead(const Vec3& way, float reach) const {
  auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
  if (!physics) return false;
  platform::RaycastQuery query;
  query.hit_triggers = false;
  query.ignore_hierarchy = &Object();
  for (const float height : kEyeHeights)
    for (const float angle : kGlances) {
      const Vec3 dir = glm::angleAxis(glm::radians(angle), Vec3(0.0f, 1.0f, 0.0f)) * way;
      const auto hit = physics->Raycast(Object().WorldPosition() + Vec3(0.0f, height, 0.0f), dir, reach, query);
      if (hit && IsVehicle(*hit)) return true;
    }
  return false;
}

void WalkerCaution::Update() {
  if (!agent_) agent_ = GetComponent<platform::NavAgent>();
  platform::NavAgent* agent = agent_.Get();
  if (!agent) return;
  // Where it is going: its motion, or while waiting, the way it faces.
  Vec3 way = agent->Velocity();
  way.y = 0.0f;
  if (glm::length(way) < kStillSpeed) way = Object().Forward();
  way.y = 0.0f;
  if (glm::length(way) < 1e-3f) return;
  way = glm::normalize(way);
  // On the kerb it waits while a vehicle is on the move near by (one that stopped lets it
  // cross); on the road it goes on unless one stands right in front of it.
  const bool wait = OnKerb() ? VehicleNear() || VehicleAhead(way, lookAhead) : VehicleAhead(way, kInFront);
  if (wait != IsWaiting) {
    IsWaiting = wait;
    agent->SetStopped(wait);
  }
}
