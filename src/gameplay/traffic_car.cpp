/*
 * Drives a car round a closed polyline by distance alone: Start measures the loop, and each
 * physics step then picks a speed, advances distance_ and places the object from it. The speed is
 * the lowest of the cruising speed, the limit for coming bends and the speed from which the car
 * can stop behind what its rays meet. Sample turns a distance into a position and heading for both
 * the bend check and the placement. A loop with no length leaves the car standing.
 */
#include "gameplay/traffic_car.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

// Heights above the road it watches at: bumpers and walkers low, a trailer's deck high (a
// flatbed's stands clear of a low look).
constexpr float kSensorHeights[] = {0.6f, 1.8f};
constexpr float kCornerWindow = 14.0f;  // m ahead that bends are looked for

float Wrap(float s, float total) {
  // fmod keeps the sign of its input, so negative distances need the extra turn: -1.5 on a 100 m
  // loop becomes 98.5.
  if (total <= 0.0f) return 0.0f;
  s = std::fmod(s, total);
  return s < 0.0f ? s + total : s;
}

}  // namespace

void TrafficCar::Start() {
  ReadLoop();
  distance_ = Wrap(startDistance, total_);
  current_ = 0.0f;
  Place();
}

void TrafficCar::ReadLoop() {
  points_.clear();
  along_.clear();
  total_ = 0.0f;
  if (auto* l = loop.Get())
    for (auto* p : l->Children()) points_.push_back(p->WorldPosition());
  if (points_.size() < 2) {
    if (!points_.empty() || loop) GetEngine().Log().Write(Object().Path() + ": its loop needs two points or more");
    // Dropping a lone point makes Place return early, and total_ stays 0, which stops FixedUpdate.
    points_.clear();
    return;
  }
  for (std::size_t i = 0; i < points_.size(); ++i) {
    along_.push_back(total_);
    // The modulo adds the closing stretch from the last point back to the first.
    total_ += glm::length(points_[(i + 1) % points_.size()] - points_[i]);
  }
}

void TrafficCar::Sample(float s, platform::Vec3& at, platform::Vec3& heading) const {
  s = Wrap(s, total_);
  // Finds the last point at or before s. With along_ 0, 10, 25 and s = 12, upper_bound lands on
  // 25, so i is 1 and the car is 2 m into that stretch.
  const auto it = std::upper_bound(along_.begin(), along_.end(), s);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - along_.begin()) - 1));
  const platform::Vec3& a = points_[i];
  const platform::Vec3& b = points_[(i + 1) % points_.size()];
  const float seg = glm::length(b - a);
  const float f = seg > 0.0f ? (s - along_[i]) / seg : 0.0f;
  at = a + (b - a) * f;
  heading = seg > 0.0f ? (b - a) / seg : platform::Vec3(0.0f, 0.0f, 1.0f);
}

float TrafficCar::Clearance() {
  blocked_by_.Reset();
  auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
  if (!physics) return lookAhead;
  platform::SceneObject& self = Object();
  const platform::Vec3 forward = self.Forward();
  // Place gives the car yaw only, so forward is level and this cross product never vanishes. The
  // side offsets are symmetric, so the sign of the axis does not matter.
  const platform::Vec3 right = glm::normalize(glm::cross(forward, platform::Vec3(0.0f, 1.0f, 0.0f)));
  const platform::Vec3 nose = self.WorldPosition() + forward * (0.5f * length);
  platform::RaycastQuery query;
  query.hit_triggers = false;
  query.ignore_hierarchy = &self;
  float best = lookAhead;
  for (const float height : kSensorHeights) {
    for (const float side : {-0.45f, 0.0f, 0.45f}) {
      const platform::Vec3 from = nose + right * (side * width) + platform::Vec3(0.0f, height, 0.0f);
      const auto hit = physics->Raycast(from, forward, lookAhead, query);
      if (!hit || hit->distance >= best) continue;
      platform::SceneObject* other = hit->body ? &hit->body->Object() : hit->object.Get();
      if (!other) continue;
      // Two cars waiting on each other: the one whose name sorts first drives on.
      if (auto* car = other->GetComponent<TrafficCar>())
        if (car->BlockedBy() == &self && self.Name() < other->Name()) continue;
      // best shrinks with each accepted hit, so blocked_by_ ends up naming the nearest one.
      best = hit->distance;
      blocked_by_ = other;
    }
  }
  return best;
}

float TrafficCar::CornerLimit() const {
  platform::Vec3 at, h0, h1;
  Sample(distance_, at, h0);
  float limit = speed;
  for (float ahead = 2.0f; ahead <= kCornerWindow; ahead += 2.0f) {
    Sample(distance_ + ahead, at, h1);
    const float turn = std::acos(std::clamp(glm::dot(h0, h1), -1.0f, 1.0f));
    if (turn < 0.05f) continue;
    // Arc length divided by angle gives the radius: a turn of 0.5 rad over 4 m is 8 m, which at a
    // grip of 2.2 allows about 4.2 m/s.
    const float radius = ahead / turn;
    limit = std::min(limit, std::sqrt(cornerGrip * radius));
  }
  return limit;
}

void TrafficCar::FixedUpdate() {
  if (total_ <= 0.0f) return;
  const float dt = GetEngine().Time().FixedDeltaTime();
  const float room = Clearance() - stopGap;
  // The speed from which it can still stop in the room left.
  const float stoppable = room <= 0.0f ? 0.0f : std::sqrt(2.0f * braking * room);
  // With the default settings a clear road leaves 13.5 m of room and a stoppable speed of about
  // 11.6 m/s, so the cruising 8 decides. Slowing below uses twice the braking value, which leaves
  // a margin over this estimate.
  const float target = std::min({speed, CornerLimit(), stoppable});
  if (current_ < target)
    current_ = std::min(target, current_ + acceleration * dt);
  else
    current_ = std::max(target, current_ - braking * 2.0f * dt);
  distance_ = Wrap(distance_ + current_ * dt, total_);
  Place();
}

void TrafficCar::Place() {
  if (points_.empty()) return;
  platform::Vec3 at, heading;
  Sample(distance_, at, heading);
  // Heading from a point a little behind to one a little ahead, so bends turn the car smoothly.
  platform::Vec3 back, ahead, unused;
  Sample(distance_ - 0.35f * length, back, unused);
  Sample(distance_ + 0.35f * length, ahead, unused);
  platform::Vec3 dir = ahead - back;
  dir.y = 0.0f;
  if (glm::length(dir) < 1e-4f) dir = heading;
  // atan2 takes x first because yaw 0 faces +Z and 90 faces +X.
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  Object().SetWorldPosition(at);
  Object().SetWorldRotation(platform::EulerDegrees(platform::Vec3(0.0f, yaw, 0.0f)));
}
