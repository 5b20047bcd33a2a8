// The walk yard (content/scenes/WalkYard.json) with the game's wiring: the walk HUD's buttons
// reach FirstPerson, and from each start a planned walk reaches the truck and gets in.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/preference_keys.h"
#include "game/game_setup.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/walker/first_person_walker.h"
#include "support/test_support.h"
#include "walk_check.h"

namespace {

using namespace platform;

// Runs the real scene with the installed game, so the button wiring stored in the scene file is
// under test, which the level built in code for the other walk tests does not cover. Components
// are registered and the game installed before the scene is loaded, and two frames then run before
// a test touches anything.
class Yard {
 public:
  Yard() {
    RegisterAllComponents(harness.engine());
    GameSetupOptions setup;
    setup.audio.output = AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    InstallGame(harness.engine(), setup);
    harness.engine().LoadSceneNow("WalkYard");
    harness.Frames(2);
  }
  SceneObject& At(const std::string& path) {
    SceneObject* o = harness.engine().FindByPath(path);
    // Throws because gtest's ASSERT macros work only in functions returning void, and this one
    // returns a reference. The exception fails the test with the missing path in its message.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }
  // A failed ASSERT leaves only this helper, not the calling test. The frame at the end lets the
  // click take effect before the caller checks anything.
  void Click(const std::string& path) {
    auto* button = At(path).GetComponent<UiButton>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(button->Click()) << path;
    harness.Frames(1);
  }
  FirstPersonWalker& Walker() { return *At("/FirstPersonCharacter").GetComponent<FirstPersonWalker>(); }

  testing_support::EngineHarness harness;
};

TEST(WalkYard, TheWalkHudsButtonsReachFirstPerson) {
  Yard yard;
  Input& input = InputOf(yard.harness.engine()).GetInput();
  // The joystick's centre is 280 from the left and 280 from the bottom of a screen 1080 high.
  // Pointer positions count y from the top, hence 1080 - 280 = 800. The press and the release are
  // at the same point with a frame between them, so this is a tap without a drag.
  input.PushPointerDown(1, Vec2(280.0f, 1080.0f - 280.0f));  // the joystick's centre
  yard.harness.Frames(1);
  input.PushPointerUp(1, Vec2(280.0f, 1080.0f - 280.0f));
  yard.harness.Frames(1);
  EXPECT_FALSE(yard.Active("/FPCanvas/MoveText"));
  ASSERT_TRUE(yard.Active("/FPCanvas/FpSkipButton"));
  yard.Click("/FPCanvas/FpSkipButton");
  EXPECT_TRUE(yard.Active("/FPCanvas/SkipFPPanel"));
  EXPECT_EQ(yard.harness.engine().Time().TimeScale(), 0.0f);
  yard.Click("/FPCanvas/SkipFPPanel/Window/DontAsk");
  EXPECT_TRUE(yard.Active("/FPCanvas/SkipFPPanel/Window/DontAsk/Box/DontAskTick"));
  EXPECT_EQ(yard.harness.engine().Prefs().GetInt("DontAsk"), 1);
  yard.Click("/FPCanvas/SkipFPPanel/Window/Skip");
  EXPECT_EQ(yard.harness.engine().Time().TimeScale(), 1.0f);
  EXPECT_TRUE(yard.Active("/DriveCanvas"));
  EXPECT_TRUE(yard.Active("/Cameras/DriveMainCamera"));
  EXPECT_FALSE(yard.Active("/FirstPersonCharacter"));
  // The enter zone is the box collider on the truck's root, and getting in by way of Skip turns it
  // off as well.
  EXPECT_FALSE(yard.At("/Truck1").GetComponent<BoxCollider>()->Enabled());
  EXPECT_EQ(pref_keys::Read(yard.harness.engine().Prefs(), pref_keys::kFpStatus), 0);
}

TEST(WalkYard, FromEachStartAPlannedWalkReachesTheTruckAndGetsIn) {
  struct Start {
    const char* where;
    Vec3 feet;
  };
  const Start starts[] = {
      {"the yard's start", Vec3(0.0f)},
      {"on the loading dock", Vec3(-7.0f, 0.3f, 7.0f)},
      {"behind the crate fence", Vec3(-10.0f, 0.0f, 16.0f)},
      {"behind the wall", Vec3(7.0f, 0.0f, 7.0f)},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.where);
    // A new yard for each start, since getting in switches the walker and its HUD off.
    Yard yard;
    yard.At("/FirstPersonCharacter").SetWorldPosition(s.feet);
    yard.harness.Frames(2);
    // The route is planned to the truck's own position, but the walk has only to bring up the
    // Enter button, which happens at the edge of the zone. The lambda reports that.
    const auto walk = walk_check::WalkPlannedRoute(yard.harness, yard.Walker(), yard.At("/Truck1").WorldPosition(),
                                                   [&] { return yard.Active("/FPCanvas/EnterButton"); });
    // Checked before arrival, so that a start with no route fails here and not as a walk that
    // stopped short.
    ASSERT_GE(walk.route_points, 2u);
    ASSERT_TRUE(walk.arrived) << "stopped at " << walk.stopped_at.x << ", " << walk.stopped_at.z;
    EXPECT_LT(walk.seconds, 60.0);
    yard.Click("/FPCanvas/EnterButton");
    EXPECT_TRUE(yard.Active("/DriveCanvas"));
    EXPECT_FALSE(yard.Active("/FPCanvas"));
    EXPECT_TRUE(yard.Active("/Cameras/DriveMainCamera"));
    EXPECT_FALSE(yard.Active("/FirstPersonCharacter"));
    EXPECT_FALSE(yard.At("/Truck1").GetComponent<BoxCollider>()->Enabled());
  }
}

}  // namespace
