#include "autoplay/traffic_watch.h"

#include <algorithm>
#include <cmath>

#include "gameplay/traffic_car.h"
#include "gameplay/walker_caution.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_agent.h"

namespace {

using platform::Vec3;

constexpr float kReach = 32.0f;          // m ahead of the rig that is watched
constexpr float kStopShort = 4.5f;       // m left between the rig and what it stops for
constexpr float kBraking = 1.5f;         // m/s^2 the stop is planned with
constexpr float kStandingClear = 0.6f;   // m beside the rig that a standing mover may be
constexpr float kMovingClear = 1.8f;     // m for one on the move, which may step in
constexpr float kWaitingClear = 0.2f;    // m for a walker who waits for the rig
constexpr float kStill = 0.3f;           // m/s: slower than this, a mover stands
constexpr float kLookAheadSeconds[] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
constexpr float kWalkerSeconds = 2.0f;   // how far ahead in time a walker's way is foreseen
constexpr float kAlong = 0.7f;           // cosine: a car moving this much along the rig's way is not crossing
constexpr double kGatherSeconds = 2.0;

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  return v;
}

}  // namespace

TrafficWatch::TrafficWatch(platform::Engine& engine) : engine_(engine) {}

void TrafficWatch::Look() {
  const double now = engine_.Time().Time();
  const float dt = last_time_ < 0 ? 0.0f : static_cast<float>(now - last_time_);
  last_time_ = now;
  // Who moves changes seldom (a level's walkers and the town's cars): look for them now and then.
  if (now - gathered_ >= kGatherSeconds || now < gathered_) {
    gathered_ = now;
    std::vector<platform::SceneObject*> present;
    for (auto* car : engine_.FindObjectsOfType<TrafficCar>()) present.push_back(&car->Object());
    for (auto* agent : engine_.FindObjectsOfType<platform::NavAgent>()) present.push_back(&agent->Object());
    std::erase_if(movers_, [&](const Mover& m) {
      return std::find(present.begin(), present.end(), m.object.Get()) == present.end();
    });
    for (platform::SceneObject* o : present)
      if (std::none_of(movers_.begin(), movers_.end(), [&](const Mover& m) { return m.object.Get() == o; }))
        movers_.push_back(Mover{platform::Ref<platform::SceneObject>(o), o->WorldPosition(), Vec3(0.0f)});
  }
  std::erase_if(movers_, [](const Mover& m) { return !m.object || !m.object->ActiveInHierarchy(); });
  for (auto& m : movers_) {
    const Vec3 p = m.object->WorldPosition();
    if (dt > 0.0f) m.velocity = Flat(p - m.last) / dt;
    m.last = p;
  }
}

float TrafficWatch::SpeedCap(const Vec3& front, const Vec3& heading, float half_width) {
  blocker_.Reset();
  const Vec3 h = glm::normalize(Flat(heading) + Vec3(0.0f, 0.0f, 1e-6f));
  const Vec3 side(h.z, 0.0f, -h.x);
  float cap = -1.0f;
  for (const Mover& m : movers_) {
    if (!m.object) continue;
    const bool still = glm::length(m.velocity) < kStill;
    // A walker waiting for the rig to pass waves it on, unless it stands right in the way.
    const auto* caution = m.object->GetComponent<WalkerCaution>();
    const bool waiting = caution && caution->IsWaiting;
    const float clear = half_width + (waiting ? kWaitingClear : still ? kStandingClear : kMovingClear);
    // Where a car crossing the way will be while the rig is still in the junction; one going
    // the same way or the other way along it stays in its lane.
    const bool crossing = !still && !caution && std::abs(glm::dot(glm::normalize(m.velocity), h)) < kAlong;
    for (float t : kLookAheadSeconds) {
      if (still && t > 0.0f) break;
      if (t > kWalkerSeconds && !crossing) break;
      const Vec3 rel = Flat(m.last + m.velocity * t - front);
      const float ahead = glm::dot(rel, h);
      if (ahead < -1.0f || ahead > kReach || std::abs(glm::dot(rel, side)) > clear) continue;
      // Following one that drives on the same way is fine at its pace.
      const float along = std::max(0.0f, glm::dot(m.velocity, h)) * 3.6f;
      const float stop = 3.6f * std::sqrt(2.0f * kBraking * std::max(0.0f, ahead - kStopShort));
      const float speed = std::max(stop, t == 0.0f ? along : 0.0f);
      if (cap < 0.0f || speed < cap) {
        cap = speed;
        blocker_ = m.object;
      }
      break;
    }
  }
  return cap;
}
