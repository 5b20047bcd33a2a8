// The HUD's buttons: engine start, the camera views, headlights, horn, indicators and the
// ways out of the level.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "gameplay/game_play.h"
#include "gameplay/hud_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "sound/sound_manager.h"

namespace hud_test {
namespace {

using platform::IndicatorState;

// Ends in a slash, so a button's name, or that name plus "/Glow", can be appended as it stands.
const std::string kIndicators = std::string(kPlay) + "/Indicators/";

// The clock starts at 220 s and is read twice, so one test covers both the format of the time and
// its rate. The rate is also what shows that the second press did no harm: it started no further
// countdown.
TEST_F(HudFixture, StartEngineRunsTheTruckShowsTheHudAndWorksOnce) {
  Open({.seconds = 220});
  EXPECT_FALSE(Truck().EngineRunning());
  StartEngine();
  EXPECT_TRUE(Truck().EngineRunning());
  EXPECT_TRUE(GamePlay::Instance()->IsEngineOn);
  EXPECT_TRUE(Active(kPlay));
  EXPECT_FALSE(Active("/DriveCanvas/StartEngine")) << "the button goes once the engine runs";
  // A second press (a key held, a double tap) must not start a second timer.
  EXPECT_EQ(ClicksOf([&] { Hud().OnStartEngineClick(); }), 0);
  // Slightly over a second, so the first tick has passed rather than falling right on the edge:
  // 220 - 1 = 219 s, which is 3 * 60 + 39.
  Seconds(1.01);
  EXPECT_EQ(Text(std::string(kPlay) + "/Timer/TimeLeft"), "03:39");
  // 3.01 s have now passed in all, so one timer has taken off three: 220 - 3 = 217. Two timers
  // each taking off one a second would have left 214.
  Seconds(2);
  EXPECT_EQ(Hud().time, 217);
}

TEST_F(HudFixture, EnterStartsTheEngine) {
  Open();
  // The key stays down for a whole frame before it is released, so a frame gets to see it pressed.
  Key("Enter", true);
  Frames(1);
  Key("Enter", false);
  Frames(2);
  EXPECT_TRUE(Truck().EngineRunning());
  EXPECT_FALSE(Active("/DriveCanvas/StartEngine"));
}

// Each pass taps the camera button once and carries on from the view the last pass left, so the
// rows only hold in this order. The fourth tap has to arrive back at the main view, which closes
// the circle.
TEST_F(HudFixture, CameraCyclesMainTopDriverBodyAndBackWithTheChaseValues) {
  Open();
  StartEngine();
  GamePlay& truck = *GamePlay::Instance();
  platform::ChaseCamera& chase = *At("/Cameras/DriveMainCamera").GetComponent<platform::ChaseCamera>();
  // Read before the first tap, while the main view is still on. They serve as the expected values
  // for the views that must leave the chase camera's settings alone, and for the return to main.
  const float distance = chase.Distance(), height = chase.Height();
  struct View {
    const char* name;
    // What the HUD says is on; one flag is true per row.
    bool main, top, driver, body;
    // Which camera objects are active. There is no column for the body view, because it uses the
    // chase camera with another distance and height, so chase_shown is true for both main and
    // body.
    bool chase_shown, top_shown, driver_shown;
    float distance, height;
  };
  // The last row matters most for the chase values: it follows body, which changed them, so it
  // passes only if going back to main restores the distance and height read at the start.
  const View views[] = {
      {"top", false, true, false, false, false, true, false, distance, height},
      {"driver", false, false, true, false, false, false, true, distance, height},
      {"body", false, false, false, true, true, false, false, truck.BodyCameraTpsDistance, truck.BodyCameraTpsHeight},
      {"main", true, false, false, false, true, false, false, distance, height},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(ClicksOf([&] { Tap(std::string(kPlay) + "/Camera"); }), 1);
    EXPECT_EQ(Hud().IsMainCameraOn, v.main);
    EXPECT_EQ(Hud().IsTopCameraOn, v.top);
    EXPECT_EQ(Hud().IsDriverCameraOn, v.driver);
    EXPECT_EQ(Hud().IsBodyCameraOn, v.body);
    EXPECT_EQ(Active("/Cameras/DriveMainCamera"), v.chase_shown);
    EXPECT_EQ(Active("/Trucks/Truck1/TopCamera"), v.top_shown);
    EXPECT_EQ(Active("/Trucks/Truck1/DriverCamera"), v.driver_shown);
    EXPECT_FLOAT_EQ(chase.Distance(), v.distance);
    EXPECT_FLOAT_EQ(chase.Height(), v.height);
  }
}

TEST_F(HudFixture, HeadlightsButtonTogglesTheLightsAndItsFace) {
  Open();
  StartEngine();
  const std::string button = std::string(kPlay) + "/Headlights";
  // The first tap is expected to turn the lights on, so this counts on the level opening with them
  // off. The second tap brings everything back.
  for (bool on : {true, false}) {
    EXPECT_EQ(ClicksOf([&] { Tap(button); }), 1);
    EXPECT_EQ(Hud().IsHeadlightsOn, on);
    EXPECT_EQ(Active("/Trucks/Truck1/Headlights"), on);
    EXPECT_EQ(Active(button + "/HeadlightsOn"), !on) << "offers to turn them on while they are off";
    EXPECT_EQ(Active(button + "/HeadlightsOff"), on);
  }
}

TEST_F(HudFixture, HornSoundsExactlyWhileHeld) {
  Open();
  StartEngine();
  const std::string horn = std::string(kPlay) + "/Horn";
  auto& source = *At(horn).GetComponent<platform::AudioSource>();
  EXPECT_FALSE(source.IsPlaying());
  Press(horn);
  // Looks at 0.5, 1, 1.5 and 2 s, so a horn that sounded once and ran out during the hold would be
  // caught.
  for (int i = 0; i < 4; ++i) {
    Seconds(0.5);
    EXPECT_TRUE(source.IsPlaying()) << "after " << (i + 1) * 0.5 << " s held";
  }
  Release(horn);
  EXPECT_FALSE(source.IsPlaying());

  // The horn key holds it the same way.
  Key("H", true);
  Frames(2);
  EXPECT_TRUE(source.IsPlaying());
  Seconds(1);
  EXPECT_TRUE(source.IsPlaying());
  Key("H", false);
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());

  // Held into a pause, it stops with the hidden button and stays silent after resuming.
  Press(horn);
  // Called directly while the finger is still on the horn; no Release comes before the pause or
  // the resume. Silence at the end therefore means that the old press is not taken up again.
  Hud().OnPauseClick();
  EXPECT_FALSE(source.IsPlaying());
  Hud().OnResumeClick();
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
}

struct GlowCase {
  const char* button;
  IndicatorState before, after;
  // Afterwards; nullopt: as before (all glows start lit, so a glow left alone stays lit).
  std::optional<bool> left, right, hazard;
  // What ClicksOf must count for the tap: 1 for the two turn buttons, 0 for the hazard button.
  int clicks;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GlowCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GlowCase& c, std::ostream* os) { *os << c.button << " from " << static_cast<int>(c.before); }

class IndicatorGlows : public HudFixture, public ::testing::WithParamInterface<GlowCase> {};

// All three buttons from all four states, twelve cases. Tapping the one already on switches it off
// and touches its own glow alone, hence the two nullopts; otherwise the tapped glow comes on and
// the other two go out. The index is added to the name because each button appears four times and
// test names must be unique: LeftIndicator_0 to Hazard_11.
INSTANTIATE_TEST_SUITE_P(
    Table, IndicatorGlows,
    ::testing::Values(
        GlowCase{"LeftIndicator", IndicatorState::Left, IndicatorState::Off, false, std::nullopt, std::nullopt, 1},
        GlowCase{"LeftIndicator", IndicatorState::Off, IndicatorState::Left, true, false, false, 1},
        GlowCase{"LeftIndicator", IndicatorState::Right, IndicatorState::Left, true, false, false, 1},
        GlowCase{"LeftIndicator", IndicatorState::All, IndicatorState::Left, true, false, false, 1},
        GlowCase{"RightIndicator", IndicatorState::Right, IndicatorState::Off, std::nullopt, false, std::nullopt, 1},
        GlowCase{"RightIndicator", IndicatorState::Off, IndicatorState::Right, false, true, false, 1},
        GlowCase{"RightIndicator", IndicatorState::Left, IndicatorState::Right, false, true, false, 1},
        GlowCase{"RightIndicator", IndicatorState::All, IndicatorState::Right, false, true, false, 1},
        GlowCase{"Hazard", IndicatorState::All, IndicatorState::Off, std::nullopt, std::nullopt, false, 0},
        GlowCase{"Hazard", IndicatorState::Off, IndicatorState::All, false, false, true, 0},
        GlowCase{"Hazard", IndicatorState::Left, IndicatorState::All, false, false, true, 0},
        GlowCase{"Hazard", IndicatorState::Right, IndicatorState::All, false, false, true, 0}),
    [](const auto& info) { return std::string(info.param.button) + "_" + std::to_string(info.index); });

TEST_P(IndicatorGlows, SwitchTheTruckAndTheGlows) {
  const GlowCase& c = GetParam();
  Open();
  StartEngine();
  // Set on the truck itself, not through a button, so the one tap below is the only HUD action
  // under test.
  Truck().SetIndicator(c.before);
  const std::string left = kIndicators + "LeftIndicator/Glow", right = kIndicators + "RightIndicator/Glow",
                    hazard = kIndicators + "Hazard/Glow";
  // Lit last before the tap, whatever the steps above did to them. A glow found dark afterwards
  // was put out by the tap, and one still lit where nullopt is given was left alone.
  for (const auto& glow : {left, right, hazard}) At(glow).SetActive(true);
  EXPECT_EQ(ClicksOf([&] { Tap(kIndicators + c.button); }), c.clicks);
  EXPECT_EQ(Truck().Indicator(), c.after);
  EXPECT_EQ(Active(left), c.left.value_or(true));
  EXPECT_EQ(Active(right), c.right.value_or(true));
  EXPECT_EQ(Active(hazard), c.hazard.value_or(true));
}

TEST_F(HudFixture, IndicatorKeysWorkTheButtons) {
  Open();
  StartEngine();
  // The state carries over from key to key: Q sets left, E replaces it with right, Z replaces that
  // with all, and the second Z finds all already on and switches it off.
  const std::pair<const char*, IndicatorState> keys[] = {
      {"Q", IndicatorState::Left}, {"E", IndicatorState::Right}, {"Z", IndicatorState::All}, {"Z", IndicatorState::Off}};
  for (const auto& [key, state] : keys) {
    Key(key, true);
    Frames(1);
    Key(key, false);
    // A frame with the key up separates the presses; without it the second Z could not be told
    // from a key still held.
    Frames(1);
    EXPECT_EQ(Truck().Indicator(), state) << key;
  }
}

TEST_F(HudFixture, TheGearLeverAndItsKeyShiftTheTruck) {
  Open();
  StartEngine();
  const std::string gear = std::string(kPlay) + "/Gear";
  auto& lever = *At(gear + "/Lever").GetComponent<platform::UiSlider>();
  SoundManager& sound = *SoundManager::Instance();
  // The lever's top end is reverse and its bottom end, 0, is drive. The gear, the mark and the
  // beep are checked with no frame in between, so they must follow the value at once.
  lever.SetValue(1.0f);
  EXPECT_EQ(Truck().Gear(), -1);
  EXPECT_TRUE(Active(gear + "/RMark/RGear"));
  EXPECT_FALSE(Active(gear + "/DMark/DGear"));
  EXPECT_TRUE(sound.BeepSound->IsPlaying());
  // Neither an end nor the exact middle, yet it must select neutral and silence the reverse beep.
  lever.SetValue(0.4f);
  EXPECT_TRUE(Truck().Neutral());
  EXPECT_TRUE(Active(gear + "/NMark/NGear"));
  EXPECT_FALSE(sound.BeepSound->IsPlaying());
  // R goes to reverse, and again back to drive.
  for (const auto& [value, reverse] : {std::pair{1.0f, true}, std::pair{0.0f, false}}) {
    Key("R", true);
    Frames(1);
    Key("R", false);
    Frames(1);
    // The key has to move the lever too, not just the gear, or the HUD and the truck would
    // disagree. The first press starts from neutral at 0.4.
    EXPECT_FLOAT_EQ(lever.Value(), value);
    EXPECT_EQ(Truck().Gear() == -1, reverse);
    EXPECT_FALSE(Truck().Neutral());
    EXPECT_EQ(sound.BeepSound->IsPlaying(), reverse);
  }
}

struct ExitCase {
  const char* name;
  // The PlayUI method that leaves the level, called on the live HUD as (Hud().*c.leave)().
  void (PlayUI::*leave)();
  const char* scene;
  bool next_level_flag;
};

class Exits : public HudFixture, public ::testing::WithParamInterface<ExitCase> {};

INSTANTIATE_TEST_SUITE_P(Ways, Exits,
                         ::testing::Values(ExitCase{"replay", &PlayUI::OnReplay, "GamePlay", false},
                                           ExitCase{"home", &PlayUI::OnHomeClick, "Loading", false},
                                           ExitCase{"next", &PlayUI::OnNextLevel, "MainMenu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Exits, LeaveByTheirSceneAndOnlyNextLevelSetsTheFlag) {
  const ExitCase& c = GetParam();
  Open();
  StartEngine();
  Hud().OnPauseClick();
  // The flag is asked of the class, not of one HUD, so a value left from elsewhere would make the
  // check at the end meaningless; the test stops here if it is already set.
  ASSERT_FALSE(PlayUI::IsNextLevelButtonClick());
  SoundManager& sound = *SoundManager::Instance();
  // Started by hand so that there is a beep for leaving to stop.
  sound.PlayReverseBeep();
  (Hud().*c.leave)();
  EXPECT_FALSE(sound.BeepSound->IsPlaying());
  // Still 0 from the pause above. This must be read before the next frames run, because a new
  // level sets the scale back to 1.
  EXPECT_EQ(TimeScale(), 0.0f) << "leaving leaves the time scale to the next scene";
  Frames(2);
  EXPECT_EQ(engine().ActiveSceneName(), c.scene);
  EXPECT_EQ(PlayUI::IsNextLevelButtonClick(), c.next_level_flag);
  // Wrapped in a string to compare the text; two char pointers would compare addresses.
  if (std::string(c.scene) == "GamePlay") {
    EXPECT_EQ(TimeScale(), 1.0f) << "the level's creation restarts time";
  }
}

}  // namespace
}  // namespace hud_test
