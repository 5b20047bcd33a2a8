#pragma once
// Walking a planned route: WalkerPathFollower steers the FirstPersonWalker on its object through
// a list of world points, one after another, facing where it goes; PlanWalk asks the engine's
// navigation mesh for such a list. Together they let a test (or a demo) prove that a walk from
// a start point to a goal is open.
#include <cstddef>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

class ComponentRegistry;
class Engine;

class WalkerPathFollower final : public Component {
 public:
  void SetPath(std::vector<Vec3> points);
  // The last point is within reach (horizontally).
  bool Arrived() const { return !points_.empty() && next_ >= points_.size(); }
  std::size_t RemainingPoints() const { return points_.size() - std::min(next_, points_.size()); }
  float Reach() const { return reach_; }
  void SetReach(float metres) { reach_ = metres; }

  void Update() override;
  void OnDisable() override;

 private:
  friend void RegisterWalkerComponents(ComponentRegistry& registry);
  std::vector<Vec3> points_;
  std::size_t next_ = 0;
  float reach_ = 0.3f;  // m
};

// The corners of the shortest walk from one point to another on the engine's navigation mesh
// (built now if due), both ends included; empty without a mesh or when either end is off it.
std::vector<Vec3> PlanWalk(Engine& engine, const Vec3& from, const Vec3& to);

}  // namespace platform
