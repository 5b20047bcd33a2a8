/*
 * Each frame the follower drops the points it has reached and steers the walker at the next one
 * through its move override, which it clears at the end of the path or when disabled.
 */
#include "platform/walker/walk_path.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/navigation_system.h"
#include "platform/walker/first_person_walker.h"

namespace platform {

namespace {
float Flat(const Vec3& v) { return glm::length(Vec2(v.x, v.z)); }
}  // namespace

void WalkerPathFollower::SetPath(std::vector<Vec3> points) {
  points_ = std::move(points);
  next_ = 0;
}

void WalkerPathFollower::Update() {
  auto* walker = GetComponent<FirstPersonWalker>();
  if (!walker || points_.empty()) return;
  // Height is ignored, and one frame may pass several points: at reach 0.3, points 0.1 and 0.25 m
  // away both go.
  const Vec3 here = Object().WorldPosition();
  while (next_ < points_.size() && Flat(points_[next_] - here) <= reach_) ++next_;
  if (next_ >= points_.size()) {
    walker->ClearMoveOverride();
    return;
  }
  const Vec3 to = points_[next_] - here;
  // The floor keeps the division finite when a tiny reach lets the walker come almost onto the
  // point.
  const Vec3 direction = Vec3(to.x, 0.0f, to.z) / std::max(Flat(to), 1e-4f);
  walker->SetMoveOverride(direction);
  walker->Face(direction);
}

void WalkerPathFollower::OnDisable() {
  if (auto* walker = GetComponent<FirstPersonWalker>()) walker->ClearMoveOverride();
}

std::vector<Vec3> PlanWalk(Engine& engine, const Vec3& from, const Vec3& to) {
  auto* navigation = engine.GetSystem<NavigationSystem>();
  if (!navigation || !navigation->RebuildIfNeeded() || !navigation->Mesh()) return {};
  return navigation->Mesh()->FindPath(from, to);
}

}  // namespace platform
