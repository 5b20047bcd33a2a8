/*
 * Plans a route once, then steps the harness frame by frame while a temporary follower component
 * leads the walker along it. When the follower runs out of points, a move override takes over and
 * pushes straight at the goal. Follower and override are both removed before returning, so the
 * same walker can be sent on another walk.
 */
#include "walk_check.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/navigation_system.h"
#include "platform/walker/first_person_walker.h"
#include "platform/walker/walk_path.h"

namespace walk_check {

using namespace platform;

WalkOutcome WalkPlannedRoute(testing_support::EngineHarness& harness, FirstPersonWalker& walker, const Vec3& goal,
                             const std::function<bool()>& arrived, double timeout) {
  Engine& engine = harness.engine();
  SceneObject& body = walker.Object();
  WalkOutcome out;
  // A goal the mesh goes round (a truck carving its own hole) is reached from the mesh's
  // nearest point to it.
  Vec3 target = goal;
  if (auto* navigation = engine.GetSystem<NavigationSystem>(); navigation && navigation->RebuildIfNeeded())
    if (const NavMesh* mesh = navigation->Mesh())
      if (const auto near = mesh->ClosestPoint(goal, Vec3(6.0f, 4.0f, 6.0f))) target = *near;
  const auto route = PlanWalk(engine, body.WorldPosition(), target);
  out.route_points = route.size();
  if (!route.empty()) {
    auto& follower = body.AddComponent<WalkerPathFollower>();
    follower.SetPath(route);
    constexpr double kFrame = 1.0 / 60.0;
    // Arrival is asked first, so a walker already there returns with 0 seconds. An inactive body
    // ends the walk too.
    while (!(out.arrived = arrived()) && out.seconds < timeout && body.ActiveInHierarchy()) {
      if (follower.Arrived()) {
        const Vec3 to = goal - body.WorldPosition();
        // Height is dropped, and a walker right over the goal gets zero, since normalize cannot
        // take a zero vector.
        walker.SetMoveOverride(glm::length(Vec2(to.x, to.z)) > 1e-3f ? glm::normalize(Vec3(to.x, 0.0f, to.z))
                                                                      : Vec3(0.0f));
      }
      harness.Frames(1);
      out.seconds += kFrame;
    }
    engine.Destroy(follower);
  }
  walker.ClearMoveOverride();
  out.stopped_at = body.WorldPosition();
  return out;
}

}  // namespace walk_check
