// The HUD's creation step: the controls arranged by control type and side (the templates'
// places copied onto them), the city traffic by the traffic setting and the minimap by its
// setting, except in Parking.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/hud_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace hud_test {
namespace {

// Controls checked by the layout tests, as object names under kPlay. The test loops over this
// list, so a control left out here goes unchecked even when a case names it in moved.
const std::vector<std::string> kControls = {"Gas", "Brake", "RightButton", "LeftButton", "Steering", "Gear"};

// A control missing from moved is expected to stand where type 0, side 0 puts it, so an empty map
// means that nothing moves.
struct LayoutCase {
  int type, side;
  std::map<std::string, std::string> moved;  // control -> template
  // Set for type 1, side 1 alone, the one case where opening the HUD has to write a message
  // containing "RightControl" to the log.
  bool logs_right_control = false;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "type " << c.type << " side " << c.side; }

// Goes from the box's minimum corner by the pivot's share of its size: a box at (100, 50) sized
// (200, 80) with pivot (0.5, 1) gives (200, 130). Working from the canvas box lets a control be
// compared with a template that has another parent.
platform::Vec2 PivotPoint(platform::SceneObject& object) {
  auto* rect = object.GetComponent<platform::UiRect>();
  const platform::UiRect::Box box = rect->CanvasBox();
  return box.min + box.Size() * rect->pivot;
}

class ControlLayout : public HudFixture, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  std::map<std::string, platform::Vec2> Places() {
    std::map<std::string, platform::Vec2> places;
    for (const auto& name : kControls) places[name] = PivotPoint(At(std::string(kPlay) + "/" + name));
    return places;
  }
};

// The last four cases hold a type outside 0 to 2 or a side outside 0 to 1; they expect no control
// to move and no message.
INSTANTIATE_TEST_SUITE_P(
    TypesAndSides, ControlLayout,
    ::testing::Values(
        LayoutCase{0, 0, {}},
        LayoutCase{0, 1, {{"Gas", "GasPositionInRightControl"}, {"Brake", "BrakePositionInRightControl"},
                          {"RightButton", "RightButtonPositionInRightControl"},
                          {"LeftButton", "LeftButtonPositionInRightControl"}, {"Gear", "GearPositionInRightControl"}}},
        LayoutCase{1, 0, {}},
        LayoutCase{1, 1, {{"Gas", "GasPositionInRightControl"}, {"Brake", "BrakePositionInRightControl"},
                          {"Gear", "GearPositionInRightControl"}, {"Steering", "SteeringPositionInRightControl"}},
                   true},
        LayoutCase{2, 0, {{"Brake", "BrakePositionInTiltLeftControl"}}},
        // The tilt-right template, not the touch one, takes the brake.
        LayoutCase{2, 1, {{"Gas", "GasPositionInRightControl"}, {"Brake", "BrakePositionInTiltRightControl"},
                          {"Gear", "GearPositionInRightControl"}}},
        LayoutCase{3, 1, {}}, LayoutCase{-1, 1, {}}, LayoutCase{0, 2, {}}, LayoutCase{2, -1, {}}),
    [](const auto& info) {
      // GoogleTest accepts just letters, digits and underscores in a case name, so the minus sign
      // is spelled out: type -1 with side 1 becomes "typeminus1_side1".
      auto n = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
      return "type" + n(info.param.type) + "_side" + n(info.param.side);
    });

TEST_P(ControlLayout, CopiesTheTemplatesOfItsTable) {
  const LayoutCase& c = GetParam();
  // Type 0 with side 0 is expected to copy no template, so its places serve as the baseline for
  // the second opening.
  Open({.control_type = 0, .control_side = 0});
  const auto home = Places();
  // Drops the messages of the baseline opening, so the check at the end sees those of the second
  // one.
  engine().Log().Clear();
  Open({.control_type = c.type, .control_side = c.side});
  const auto now = Places();
  for (const auto& name : kControls) {
    SCOPED_TRACE(name);
    const auto moved = c.moved.find(name);
    if (moved == c.moved.end()) {
      EXPECT_NEAR(now.at(name).x, home.at(name).x, 0.01f);
      EXPECT_NEAR(now.at(name).y, home.at(name).y, 0.01f);
      continue;
    }
    platform::SceneObject& model = At(std::string(kPlay) + "/Templates/" + moved->second);
    const auto* from = model.GetComponent<platform::UiRect>();
    const auto* to = At(std::string(kPlay) + "/" + name).GetComponent<platform::UiRect>();
    // Anchors and pivot are compared besides the point, since equal places on this canvas could
    // still come from different anchors and drift apart on a canvas of another size.
    EXPECT_EQ(to->anchorMin, from->anchorMin);
    EXPECT_EQ(to->anchorMax, from->anchorMax);
    EXPECT_EQ(to->pivot, from->pivot);
    const platform::Vec2 want = PivotPoint(model);
    EXPECT_NEAR(now.at(name).x, want.x, 0.01f);
    EXPECT_NEAR(now.at(name).y, want.y, 0.01f);
    // Without this distance from home, the place checks above would also pass for a template lying
    // where the control already was.
    EXPECT_GT(glm::length(want - home.at(name)), 100.0f) << "the template sits elsewhere";
  }
  EXPECT_EQ(engine().Log().Contains("RightControl"), c.logs_right_control);
}

// ---- traffic and minimap -------------------------------------------------------------------

struct SwitchCase {
  LevelMode mode;
  int traffic, minimap;
  bool traffic_shown, minimap_shown;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << static_cast<int>(c.mode) << " traffic " << c.traffic << " minimap " << c.minimap;
}

class Switches : public HudFixture, public ::testing::WithParamInterface<SwitchCase> {};

// City takes the two settings with different values, so mixing them up would be noticed: traffic 0
// with minimap 1 must show the minimap alone.
INSTANTIATE_TEST_SUITE_P(
    ModesAndSettings, Switches,
    ::testing::Values(SwitchCase{LevelMode::Hill, 1, 1, true, true}, SwitchCase{LevelMode::Hill, 0, 0, false, false},
                      SwitchCase{LevelMode::Offroad, 0, 0, false, false},
                      SwitchCase{LevelMode::City, 0, 1, false, true}, SwitchCase{LevelMode::City, 1, 0, true, false},
                      // Parking leaves the minimap as the scene has it (shown).
                      SwitchCase{LevelMode::Parking, 0, 0, false, true},
                      SwitchCase{LevelMode::Parking, 1, 1, true, true}));

TEST_P(Switches, TrafficInEveryModeMinimapExceptParking) {
  const SwitchCase& c = GetParam();
  Open({.mode = c.mode, .traffic = c.traffic, .minimap = c.minimap});
  EXPECT_EQ(Active("/CityTraffic"), c.traffic_shown);
  EXPECT_EQ(Active("/DriveCanvas/MinimapBG"), c.minimap_shown);
  // ActiveSelf reads the object's own flag, so this fails if MinimapObj is merely hidden along
  // with MinimapBG.
  EXPECT_EQ(At("/DriveCanvas/MinimapBG/MinimapObj").ActiveSelf(), c.minimap_shown);
}

TEST_F(HudFixture, CreationRestartsTimeQuietensTheMusicAndStopsTheBeep) {
  // Time is stopped and the beep started first, so the checks below cannot pass on the default
  // state.
  engine().Time().SetTimeScale(0.0f);
  SoundManager& sound = *SoundManager::Instance();
  sound.PlayReverseBeep();
  Open();
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(sound.backgroundLoop->volume, 0.1f);
  EXPECT_FALSE(sound.BeepSound->IsPlaying());
  EXPECT_EQ(&Hud(), PlayUI::Instance());
  EXPECT_FALSE(Active("/DriveCanvas/PlayPanel"));
  EXPECT_TRUE(Active("/DriveCanvas/StartEngine"));
  for (const char* panel : {"PausePanel", "TimesUpPanel", "LevelFailPanel", "LevelCompleteMainPanel", "FeedbackPanel",
                            "LoadingCargoPanel", "AttachTruckPanel"})
    EXPECT_FALSE(Active(std::string("/DriveCanvas/") + panel)) << panel;
}

}  // namespace
}  // namespace hud_test
