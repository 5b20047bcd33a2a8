#pragma once
// A walk proved open: from where the walker stands, a route planned on the navigation mesh to a
// goal, walked on the simulated clock by the real walker on the physics world until `arrived`
// holds (the enter prompt showing, say). Level layout tests call it for every walk start point.
#include <cstddef>
#include <functional>

#include "platform/engine/math.h"
#include "support/test_support.h"

namespace platform {
class FirstPersonWalker;
}

namespace walk_check {

struct WalkOutcome {
  bool arrived = false;
  double seconds = 0.0;          // of simulated time walked
  platform::Vec3 stopped_at{0.0f};
  std::size_t route_points = 0;  // 0: no route (no mesh, or an end off it)
};

// After the route's last point it heads straight for the goal, which may lie inside what the
// route goes round (a truck in its enter zone).
WalkOutcome WalkPlannedRoute(testing_support::EngineHarness& harness, platform::FirstPersonWalker& walker,
                             const platform::Vec3& goal, const std::function<bool()>& arrived, double timeout = 60.0);

}  // namespace walk_check
