// Walking a planned route from the navigation mesh, round what is in the way.
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/nav/nav_walkable.h"
#include "platform/nav/navigation_system.h"
#include "platform/walker/walk_path.h"
#include "walker_fixture.h"

namespace walker_test {
namespace {

using namespace platform;

class Paths : public ::testing::Test, public WalkerWorld {
 protected:
  Paths() { InstallNavigation(GetEngine()); }
  // A wall both the physics and the navigation mesh know.
  void Wall(Vec3 centre, Vec3 size) {
    StaticBox("Wall", centre, size).AddComponent<NavWalkable>().SetBox(size);
  }
};

TEST_F(Paths, AWalkerFollowsAPlannedRouteRoundAWall) {
  Floor().AddComponent<NavWalkable>().SetBox(Vec3(200.0f, 1.0f, 200.0f));
  Wall(Vec3(0.0f, 1.0f, 5.0f), Vec3(12.0f, 2.0f, 0.5f));
  auto& walker = Walker(Vec3(0.0f));
  const Vec3 goal(0.0f, 0.0f, 10.0f);
  const auto path = PlanWalk(GetEngine(), Feet(), goal);
  ASSERT_GE(path.size(), 3u) << "the route bends round the wall";
  auto& follower = WalkerObject().AddComponent<WalkerPathFollower>();
  follower.SetPath(path);
  double seconds = 0.0;
  while (!follower.Arrived() && seconds < 20.0) {
    Seconds(0.1);
    seconds += 0.1;
  }
  ASSERT_TRUE(follower.Arrived());
  // About 17 m of route at 4 m/s.
  EXPECT_LT(seconds, 6.0);
  EXPECT_LT(glm::length(Feet() - goal), 0.5f);
  Seconds(0.5);
  EXPECT_LT(glm::length(walker.Velocity()), 0.05f);
}

TEST_F(Paths, NoMeshNoRoute) {
  Floor();
  Walker(Vec3(0.0f));
  EXPECT_TRUE(PlanWalk(GetEngine(), Vec3(0.0f), Vec3(0.0f, 0.0f, 10.0f)).empty());
}

}  // namespace
}  // namespace walker_test
