// Every level opened on foot, as the player starts it: from the level's walk start point a walk
// planned on the navigation mesh reaches the truck's enter zone within a minute of simulated
// time, and the Enter button puts the player in the cab. One case per mode, so they run apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/preference_keys.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/navigation_system.h"
#include "platform/ui/widgets.h"
#include "platform/walker/first_person_walker.h"
#include "support/test_support.h"
#include "walk_check.h"

namespace {

using platform::SceneObject;

// Answers null both when no navigation system is installed and when RebuildIfNeeded reports false.
// The walk itself does not go through here; the test asks for the mesh only after a route came
// back short, to say which end was off it.
const platform::NavMesh* NavMeshOf(platform::Engine& engine) {
  auto* navigation = engine.GetSystem<platform::NavigationSystem>();
  return navigation && navigation->RebuildIfNeeded() ? navigation->Mesh() : nullptr;
}

// Each mode gets a fresh engine, but the fifteen levels of a mode share it, so what one level
// leaves behind meets the next OpenLevel.
class LevelWalk : public ::testing::TestWithParam<LevelMode> {
 protected:
  LevelWalk() {
    RegisterAllComponents(harness.engine());
    GameSetupOptions setup;
    setup.audio.output = platform::AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    InstallGame(harness.engine(), setup);
  }
  SceneObject& At(const std::string& path) {
    SceneObject* o = harness.engine().FindByPath(path);
    // Returning a reference leaves no way to report a missing path, so it throws. That ends the
    // whole mode's case, later levels included.
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }

  testing_support::EngineHarness harness;
};

TEST_P(LevelWalk, FromTheWalkStartAPlannedWalkReachesTheTruckAndGetsIn) {
  const LevelMode mode = GetParam();
  for (int level = 1; level <= 15; ++level) {
    const LevelChoice choice{mode, level, 3, 1, true};
    SCOPED_TRACE(LevelLabel(choice));
    OpenLevel(harness.engine(), choice);
    harness.Frames(2);
    ASSERT_EQ(pref_keys::Read(harness.engine().Prefs(), pref_keys::kFpStatus), 1);
    ASSERT_TRUE(Active("/FirstPersonCharacter"));
    auto* walker = At("/FirstPersonCharacter").GetComponent<platform::FirstPersonWalker>();
    ASSERT_NE(walker, nullptr);
    // This path and the 3 in the LevelChoice above have to change together, since the truck found
    // here must be the active one.
    SceneObject& truck = At("/Trucks/Truck3");
    ASSERT_TRUE(truck.ActiveInHierarchy());
    const auto walk = walk_check::WalkPlannedRoute(harness, *walker, truck.WorldPosition(),
                                                   [&] { return Active("/FPCanvas/EnterButton"); });
    // The two walking failures below use continue, so one blocked level does not hide the rest.
    // The ASSERT lines leave the test at once.
    if (walk.route_points < 2) {
      const auto* mesh = NavMeshOf(harness.engine());
      ADD_FAILURE() << "no route: " << (mesh ? "" : "no navigation mesh; ")
                    << (mesh && mesh->ClosestPoint(walk.stopped_at) ? "" : "the walk start is off the mesh; ")
                    << (mesh && mesh->ClosestPoint(truck.WorldPosition()) ? "" : "the truck is off the mesh");
      continue;
    }
    if (!walk.arrived) {
      ADD_FAILURE() << "stopped at " << walk.stopped_at.x << ", " << walk.stopped_at.y << ", " << walk.stopped_at.z
                    << " after " << walk.seconds << " s; truck at " << truck.WorldPosition().x << ", "
                    << truck.WorldPosition().z;
      continue;
    }
    // WalkPlannedRoute asks for arrival before it looks at the clock, so a walk arriving on the
    // last step can return arrived with about 60 s on it. This bound still applies to that case.
    EXPECT_LT(walk.seconds, 60.0);
    std::printf("%s: in the enter zone after %.1f s\n", LevelLabel(choice).c_str(), walk.seconds);
    auto* enter = At("/FPCanvas/EnterButton").GetComponent<platform::UiButton>();
    ASSERT_NE(enter, nullptr);
    ASSERT_TRUE(enter->Click());
    harness.Frames(1);
    EXPECT_TRUE(Active("/DriveCanvas"));
    EXPECT_FALSE(Active("/FPCanvas"));
    EXPECT_TRUE(Active("/Cameras/DriveMainCamera"));
    EXPECT_FALSE(Active("/FirstPersonCharacter"));
  }
}

// The name function turns the mode into the case's suffix, so its results must be distinct and
// hold only letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(EveryMode, LevelWalk,
                         ::testing::Values(LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking),
                         [](const ::testing::TestParamInfo<LevelMode>& info) { return ModeName(info.param); });

}  // namespace
