// The gear lever against a stand-in gearbox: what it shifts, what it shows, when it beeps.
#include "sound/gear_lever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/vehicle/gear_control.h"
#include "sound_fixture.h"

namespace {

// Records what the lever asks of the vehicle.
class FakeGearbox : public platform::Component, public platform::GearControl {
 public:
  // Tests clear this to make the vehicle someone else's. Even when it is set, the component must
  // also be enabled and its object active to count as the player's.
  bool player = true;
  // One entry per request, in the order received. Tests compare the whole list, so a wrong order
  // or an extra request fails as well as a missing one.
  std::vector<std::string> calls;

  bool IsActivePlayerVehicle() const override { return player && IsActiveAndEnabled(); }
  void SetSemiAutomaticGear(bool on) override { calls.push_back(on ? "semi-automatic" : "manual"); }
  void StartGearChange(int gear) override { calls.push_back("gear " + std::to_string(gear)); }
  void SetNeutral(bool neutral) override { calls.push_back(neutral ? "neutral" : "in gear"); }
};

using Calls = std::vector<std::string>;

// A small level with a sound manager, a truck and a gear slider. The slider's change event is
// wired to the lever in the scene JSON, so setting the slider tests that wiring too, while calling
// OnGearLeverMoved goes straight to the lever. D is the one label active at the start.
class GearLeverTest : public sound_test::SoundScenes {
 protected:
  GearLeverTest() {
    WriteScene("GamePlay", sound_test::ManagerObject("SoundManager") + R"(,
      {"name": "Truck"},
      {"name": "Canvas", "children": [
        {"name": "Gear", "components": [
           {"type": "GearLever", "NGear": "/Canvas/Gear/N", "DGear": "/Canvas/Gear/D", "RGear": "/Canvas/Gear/R"},
           {"type": "UiSlider", "onValueChanged": [
              {"target": "/Canvas/Gear", "component": "GearLever", "method": "OnGearLeverMoved", "dynamic": true}]}],
         "children": [{"name": "N", "active": false}, {"name": "D"}, {"name": "R", "active": false}]}]})");
    engine().LoadSceneNow("GamePlay");
    gearbox = &engine().Find("Truck")->AddComponent<FakeGearbox>();
    lever = engine().Find("Gear")->GetComponent<GearLever>();
    slider = engine().Find("Gear")->GetComponent<platform::UiSlider>();
    harness.Frames(1);
    // The background loop would otherwise be mixed into the output, and the loudness checks need
    // silence whenever the beep is silent.
    Manager().backgroundLoop->Stop();
  }

  // Joins the names of the active labels, so two labels showing at once give a text such as "ND"
  // and fail the comparison.
  std::string Shown() {
    std::string shown;
    for (const char* name : {"N", "D", "R"})
      if (engine().FindByPath(std::string("/Canvas/Gear/") + name)->ActiveSelf()) shown += name;
    return shown;
  }
  bool Beeping() { return Manager().BeepSound->IsPlaying(); }

  FakeGearbox* gearbox = nullptr;
  GearLever* lever = nullptr;
  platform::UiSlider* slider = nullptr;
};

// The moves build on each other: each row starts in the position the row before left. A row that
// expects no calls stays within its position, so the gearbox must not be asked again.
TEST_F(GearLeverTest, PositionsFollowTheSlider) {
  struct Move {
    float value;
    int position;
    Calls calls;
    const char* shown;
    bool beeping;
  };
  const Calls none;
  const std::vector<Move> moves{
      {0.01f, GearLever::kNeutral, {"semi-automatic", "neutral"}, "N", false},
      {0.5f, GearLever::kNeutral, none, "N", false},  // 2 × 0.5 is 1 exactly: still neutral
      {0.51f, GearLever::kReverse, {"semi-automatic", "gear -1", "in gear"}, "R", true},
      {1.0f, GearLever::kReverse, none, "R", true},
      {0.0f, GearLever::kDrive, {"semi-automatic", "gear 1", "in gear"}, "D", false},
      {0.3f, GearLever::kNeutral, {"semi-automatic", "neutral"}, "N", false},
      {0.9f, GearLever::kReverse, {"semi-automatic", "gear -1", "in gear"}, "R", true},
      {0.2f, GearLever::kNeutral, {"semi-automatic", "neutral"}, "N", false},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.value);
    // Cleared before the move, so the list holds only what this one step caused.
    gearbox->calls.clear();
    slider->SetValue(m.value);
    EXPECT_EQ(lever->Position(), m.position);
    EXPECT_EQ(gearbox->calls, m.calls);
    EXPECT_EQ(Shown(), m.shown);
    EXPECT_EQ(Beeping(), m.beeping);
  }
}

TEST_F(GearLeverTest, BeepIsHeardInReverseAndNotRestartedWithinIt) {
  lever->OnGearLeverMoved(1.0f);
  harness.Seconds(0.4);
  // A fifth of the sample rate is the last 0.2 s, here the stretch from 0.2 to 0.4 s after the
  // beep began.
  EXPECT_GT(audio->RecentRms(audio->SampleRate() / 5), 0.1) << "the beep's sounding half";
  harness.Seconds(0.2);  // now 0.6 s in: the beep's silent half
  // 0.8 is still reverse. The check after it hears 0.6 to 0.8 s of the first beep; had this call
  // restarted the sound, the same window would hold the loud start of a new one.
  lever->OnGearLeverMoved(0.8f);
  harness.Seconds(0.2);
  // A restart would have begun a new sounding half.
  EXPECT_LT(audio->RecentRms(audio->SampleRate() / 5), 1e-4);
  harness.Seconds(0.4);
  // Now 1.2 s in, so the window from 1.0 to 1.2 s falls in the next sounding half.
  EXPECT_GT(audio->RecentRms(audio->SampleRate() / 5), 0.1) << "and it repeats";

  lever->OnGearLeverMoved(0.0f);
  harness.Seconds(1.0);
  // The window is the whole second since the lever left reverse, long enough to take in a sounding
  // half if the beep were still running.
  EXPECT_LT(audio->RecentRms(audio->SampleRate()), 1e-4);
}

TEST_F(GearLeverTest, DoesNothingWithoutAnActivePlayerVehicle) {
  struct Case {
    const char* name;
    void (*arrange)(FakeGearbox&);
  };
  for (const Case c : {Case{"not the player's", [](FakeGearbox& g) { g.player = false; }},
                       Case{"disabled", [](FakeGearbox& g) { g.SetEnabled(false); }},
                       Case{"hidden", [](FakeGearbox& g) { g.Object().SetActive(false); }}}) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case arranged, so each case is the only thing keeping the vehicle
    // from being active, and the lever is then put in drive as a known start.
    gearbox->player = true;
    gearbox->SetEnabled(true);
    gearbox->Object().SetActive(true);
    lever->OnGearLeverMoved(0.0f);
    c.arrange(*gearbox);
    // Drops whatever the move to drive recorded, leaving only requests made after the case was
    // arranged.
    gearbox->calls.clear();
    lever->OnGearLeverMoved(1.0f);
    EXPECT_TRUE(gearbox->calls.empty());
    EXPECT_EQ(lever->Position(), GearLever::kDrive) << "the position is not taken either";
    EXPECT_FALSE(Beeping());
  }
}

TEST_F(GearLeverTest, LeavingTheLevelInReverseStopsTheBeep) {
  // The second scene has a sound manager of its own, because Beeping still asks for one after the
  // level has changed.
  WriteScene("MainMenu", sound_test::ManagerObject("SoundManager"));
  lever->OnGearLeverMoved(1.0f);
  // Without this the last check would also pass if the beep had never started.
  ASSERT_TRUE(Beeping());
  engine().LoadScene("MainMenu");
  // LoadScene, unlike LoadSceneNow, needs a frame before the new scene is looked at.
  harness.Frames(1);
  EXPECT_EQ(engine().Find("Gear"), nullptr);
  EXPECT_FALSE(Beeping());
}

TEST_F(GearLeverTest, ValuesOutsideTheSliderRangeAreClamped) {
  lever->OnGearLeverMoved(7.0f);
  EXPECT_EQ(lever->Position(), GearLever::kReverse);
  lever->OnGearLeverMoved(-3.0f);
  EXPECT_EQ(lever->Position(), GearLever::kDrive);
  // Not a number compares false with everything, so it needs its own case. The lever is in drive
  // beforehand and must be in drive afterwards.
  lever->OnGearLeverMoved(std::nanf(""));
  EXPECT_EQ(lever->Position(), GearLever::kDrive);
}

}  // namespace
