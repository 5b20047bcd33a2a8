// Walk mode's rules: the joystick's first touch and the skip offer, Skip, Continue, Don't Ask,
// the enter prompt in and out of the truck's zone, and getting in.
#include <gtest/gtest.h>

#include "core/preference_keys.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/widgets.h"
#include "walk_mode_fixture.h"

namespace walk_mode_test {
namespace {

using namespace platform;

// Inheriting the world as well lets TEST_F bodies call its helpers directly, with a new level for
// each test. The table-driven tests use plain TEST and build a WalkModeWorld per row instead,
// because a first touch or a stored key would carry over into the next row.
class WalkMode : public ::testing::Test, public WalkModeWorld {};

TEST(WalkModeTouch, TheFirstTouchHidesTheHintAndOffersSkipUnlessAskedNotTo) {
  struct Case {
    const char* what;
    int dont_ask;  // -1: absent
    bool offered;
  };
  for (const Case c : {Case{"never answered", -1, true}, Case{"asked 0", 0, true}, Case{"asked 1", 1, false}}) {
    SCOPED_TRACE(c.what);
    WalkModeWorld w;
    // The key is written only for 0 and 1. The -1 row leaves it absent, so that row covers what
    // happens with no stored answer. It has to be set before the touch, which is when the offer is
    // made.
    if (c.dont_ask >= 0) w.GetEngine().Prefs().SetInt("DontAsk", c.dont_ask);
    ASSERT_TRUE(w.Active("/FPCanvas/MoveText"));
    w.TouchJoystick();
    EXPECT_FALSE(w.Active("/FPCanvas/MoveText"));
    EXPECT_EQ(w.Active("/FPCanvas/FpSkipButton"), c.offered);
    EXPECT_EQ(w.joystick->IsSkipPanelShown, c.offered);
    // Later touches change nothing more, even with the button put away meanwhile.
    w.At("/FPCanvas/FpSkipButton").SetActive(false);
    // The hint is put back by hand so that the check below proves the second touch hides it again.
    // The skip button, put away just above, has to stay away: the offer belongs to the first touch
    // only.
    w.At("/FPCanvas/MoveText").SetActive(true);
    w.TouchJoystick(2);
    EXPECT_FALSE(w.Active("/FPCanvas/MoveText"));
    EXPECT_FALSE(w.Active("/FPCanvas/FpSkipButton"));
  }
}

TEST_F(WalkMode, TheSkipPanelHoldsTheGameStillUntilContinue) {
  TouchJoystick();
  first_person->OnMainSkipButtonClick();
  EXPECT_TRUE(Active("/FPCanvas/SkipFPPanel"));
  EXPECT_EQ(GetEngine().Time().TimeScale(), 0.0f);
  // Nothing moves while it is open: not the walker, not the physics.
  GetInput().PushKey(Key::W, true);
  // Position and step count are taken with W already down, so any movement in the second that
  // follows would show against them. Both are compared exactly, without a tolerance.
  const Vec3 at = walker_object->WorldPosition();
  const auto steps = GetEngine().GetSystem<PhysicsWorld>()->StepCount();
  harness.Seconds(1.0);
  EXPECT_EQ(walker_object->WorldPosition(), at);
  EXPECT_EQ(GetEngine().GetSystem<PhysicsWorld>()->StepCount(), steps);

  first_person->OnContinueButtonClick();
  EXPECT_EQ(GetEngine().Time().TimeScale(), 1.0f);
  EXPECT_FALSE(Active("/FPCanvas/SkipFPPanel"));
  EXPECT_FALSE(Active("/FPCanvas/FpSkipButton"));
  // W has been held since before the pause, so the walker sets off again without a new key press.
  // Gaining more than 1 unit in 0.5 s means an average speed above 2 units a second.
  harness.Seconds(0.5);
  EXPECT_GT(WalkerZ(), at.z + 1.0f);  // walking again
  GetInput().PushKey(Key::W, false);
  // The offer does not come back in this level.
  TouchJoystick();
  EXPECT_FALSE(Active("/FPCanvas/FpSkipButton"));
  EXPECT_TRUE(Active("/FirstPersonCharacter"));
  // Continue leaves walk mode on: the key is still absent from the saved file, where Skip would
  // have written 0.
  EXPECT_EQ(SavedInt("FPStatus"), -1);
}

TEST(WalkModeSkip, SkipDrivesAtOnceAndTurnsWalkModeOffForGood) {
  for (const bool controller : {true, false}) {
    SCOPED_TRACE(controller ? "with the truck's controller" : "without a truck controller");
    WalkModeWorld w({.truck_controller = controller});
    w.TouchJoystick();
    // The order is that of the HUD: the touch brings the offer, the main skip button opens the
    // panel and stops time, and Skip in the panel confirms. Skip must also set the time scale back
    // to 1, or driving would begin frozen.
    w.first_person->OnMainSkipButtonClick();
    w.first_person->OnSkipButtonClick();
    EXPECT_EQ(w.GetEngine().Time().TimeScale(), 1.0f);
    EXPECT_TRUE(w.Active("/DriveCanvas"));
    EXPECT_FALSE(w.Active("/FPCanvas"));
    EXPECT_TRUE(w.Active("/Cameras/DriveMainCamera"));
    EXPECT_FALSE(w.Active("/FirstPersonCharacter"));
    // The truck's enter zone goes off only through its controller.
    EXPECT_EQ(w.enter_zone->Enabled(), !controller);
    // Saved at once: on disk before anything else saves, and read so after a restart.
    EXPECT_EQ(w.SavedInt("FPStatus"), 0);
    // SavedInt reads the file on disk. Dirty being false adds that no other change is still
    // waiting to be saved.
    EXPECT_FALSE(w.GetEngine().Prefs().Dirty());
    w.harness.Restart();
    EXPECT_EQ(pref_keys::Read(w.GetEngine().Prefs(), pref_keys::kFpStatus), 0);
  }
}

TEST(WalkModeDontAsk, TogglesTheKeyAndTheTickWithoutSaving) {
  struct Case {
    int presses;
    int dont_ask;
    bool tick;
  };
  // Each row starts with the key absent, which the toggle treats as 0: one press gives 1, two give
  // 0 again, three give 1.
  for (const Case c : {Case{1, 1, true}, Case{2, 0, false}, Case{3, 1, true}}) {
    SCOPED_TRACE(c.presses);
    WalkModeWorld w;
    const int saved_before = w.SavedInt("DontAsk");
    w.TouchJoystick();
    w.first_person->OnMainSkipButtonClick();
    for (int i = 0; i < c.presses; ++i) w.first_person->OnDontAskButtonClick();
    // The default of -1 tells a written 0 from a missing key, so after two presses the key must
    // really hold 0. The check against saved_before then shows that the file on disk has not
    // followed.
    EXPECT_EQ(w.GetEngine().Prefs().GetInt("DontAsk", -1), c.dont_ask);
    EXPECT_EQ(w.Active("/FPCanvas/SkipFPPanel/DontAskTick"), c.tick);
    EXPECT_EQ(w.SavedInt("DontAsk"), saved_before);
    EXPECT_TRUE(w.Active("/FPCanvas/SkipFPPanel"));  // the panel stays open
    EXPECT_EQ(w.GetEngine().Time().TimeScale(), 0.0f);
  }
}

TEST_F(WalkMode, ThePromptShowsInsideTheZoneAndHidesOutsideEachTime) {
  // The second round comes back from z 8 to z 11, so it shows that leaving the zone does not stop
  // the prompt from appearing again. The zone begins at 10, which puts the two stops on either
  // side of its edge.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    WalkTo(11.0f);
    EXPECT_TRUE(PromptShown());
    EXPECT_EQ(first_person->OtherObject.Get(), truck);
    WalkTo(8.0f);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(first_person->OtherObject.Get(), truck);  // kept
  }
}

TEST_F(WalkMode, TriggersOfOtherTagsAreIgnored) {
  WalkTo(4.0f);  // in the pool's trigger
  EXPECT_FALSE(PromptShown());
  EXPECT_EQ(first_person->OtherObject.Get(), nullptr);
  // Still short of the truck's zone at 10, so a prompt here could only come from the pool's
  // trigger.
  WalkTo(7.0f);
  EXPECT_FALSE(PromptShown());
}

TEST(WalkModeEnter, EnterSwitchesToDrivingForGood) {
  struct Case {
    const char* how;
    Key key;
    GamepadButton pad;
  };
  // Key::Unknown and GamepadButton::Count mark an input the row does not use. A row with both
  // falls through to the last branch and clicks the button on the HUD.
  const Case cases[] = {{"Enter button", Key::Unknown, GamepadButton::Count},
                        {"E key", Key::E, GamepadButton::Count},
                        {"gamepad A", Key::Unknown, GamepadButton::South}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    WalkModeWorld w;
    w.WalkTo(11.0f);
    ASSERT_TRUE(w.PromptShown());
    if (c.key != Key::Unknown) {
      w.GetInput().PushKey(c.key, true);
    } else if (c.pad != GamepadButton::Count) {
      w.GetInput().PushGamepadCount(1);
      w.GetInput().PushGamepadButton(c.pad, true);
    } else {
      w.At("/FPCanvas/EnterButton").GetComponent<UiButton>()->Click();
    }
    w.harness.Frames(2);
    EXPECT_TRUE(w.Active("/DriveCanvas"));
    EXPECT_FALSE(w.Active("/FPCanvas"));
    EXPECT_TRUE(w.Active("/Cameras/DriveMainCamera"));
    EXPECT_FALSE(w.Active("/FirstPersonCharacter"));
    EXPECT_FALSE(w.enter_zone->Enabled());
    EXPECT_EQ(w.SavedInt("FPStatus"), -1);  // walk mode stays on for the next level
  }
}

TEST_F(WalkMode, KeysDoNotGetInAwayFromTheTruckOrWhileTheGameStandsStill) {
  GetInput().PushKey(Key::E, true);
  harness.Frames(2);
  // The key is released so that pushing it again further down is a new press and not one still
  // held from here.
  GetInput().PushKey(Key::E, false);
  EXPECT_TRUE(Active("/FirstPersonCharacter"));
  WalkTo(11.0f);
  TouchJoystick();
  // The walker now stands in the zone, where E would normally get in. The open skip panel has
  // stopped time, and that alone must keep the key from working.
  first_person->OnMainSkipButtonClick();
  GetInput().PushKey(Key::E, true);
  harness.Frames(2);
  EXPECT_TRUE(Active("/FirstPersonCharacter"));
  EXPECT_FALSE(Active("/DriveCanvas"));
}

}  // namespace
}  // namespace walk_mode_test
