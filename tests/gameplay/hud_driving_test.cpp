// The three control types drive the yard truck from the HUD, and the keyboard and a gamepad
// drive it in every type; the HUD shows the controls of the type and lights them as keys act.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/hud_fixture.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/steering_wheel.h"
#include "platform/vehicle/vehicle_controller.h"

namespace hud_test {
namespace {

enum class Hands { Hud, Keyboard, Gamepad };

// One way to drive under one control type: 0 steers with buttons, 1 with the wheel, 2 by tilting.
// With the keyboard or gamepad the type must make no difference.
struct DriveCase {
  int type;
  Hands hands;
};

// Ends up in the test names, so the results may hold only letters, digits and underscores.
std::string HandsName(Hands hands) {
  switch (hands) {
    case Hands::Hud: return "hud";
    case Hands::Keyboard: return "keyboard";
    case Hands::Gamepad: return "gamepad";
  }
  // Reached only by a value outside the enum; it gives the function a return on every path.
  return "";
}

class Driving : public HudFixture, public ::testing::WithParamInterface<DriveCase> {
 protected:
  platform::Input& Input() { return platform::InputOf(engine()).GetInput(); }

  // Turns the wheel clockwise with a finger from its top by `degrees`.
  void DragWheel(float degrees) {
    // The layout of the last frame drawn, so the wheel must already be showing and a frame must
    // have run since. The finger is left down at the end, which keeps the wheel turned.
    const platform::UiFrame& frame = platform::InputOf(engine()).LastUiFrame();
    const platform::UiNode* node = frame.Find(At(std::string(kPlay) + "/Steering"));
    // A fatal failure leaves only this helper; DriveRight and the test go on after it.
    ASSERT_NE(node, nullptr);
    const platform::Vec2 centre = frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center()));
    // The box reaches 0.5 of its width from the centre, so 0.4 puts the finger near the rim but
    // still inside it. The scale turns canvas units into screen ones.
    const float r = 0.4f * node->box.Size().x * node->scale;
    Input().PushPointerDown(1, centre + platform::Vec2(0.0f, -r));
    Frames(1);
    // Six moves, a frame each: 180° goes in steps of 30°. A single half-turn move would not show
    // which way round the finger went.
    for (int step = 1; step <= 6; ++step) {
      const float a = glm::radians(degrees * static_cast<float>(step) / 6.0f);
      // Screen y grows downwards and the angle runs clockwise from the top: 0° is (0, -r), 90° is
      // (r, 0) and 180° is (0, r).
      Input().PushPointerMove(1, centre + platform::Vec2(r * std::sin(a), -r * std::cos(a)));
      Frames(1);
    }
  }

  // Gas and a steer to the right, by the case's hands.
  void DriveRight() {
    // Nothing pressed here is released, so gas and steering stay on while the test lets time run.
    const DriveCase& c = GetParam();
    switch (c.hands) {
      case Hands::Hud:
        Press(std::string(kPlay) + "/Gas");
        if (c.type == 0) Press(std::string(kPlay) + "/RightButton");
        if (c.type == 1) DragWheel(180.0f);
        // atan(4.9 / 8.5) is about 30°, and the length is about 9.81, plain gravity.
        if (c.type == 2) Input().SetAccelerometer(true, {4.9f, -8.5f, 0.0f});  // rolled 30° to the right
        break;
      case Hands::Keyboard:
        Key("W", true);
        Key("D", true);
        break;
      case Hands::Gamepad:
        // The pad is announced before its axes are pushed, so they belong to one that is
        // connected.
        Input().PushGamepadCount(1);
        Input().PushGamepadAxis(platform::GamepadAxis::RightTrigger, 1.0f);
        Input().PushGamepadAxis(platform::GamepadAxis::LeftX, 1.0f);
        break;
    }
  }
};

INSTANTIATE_TEST_SUITE_P(
    TypesAndHands, Driving,
    ::testing::Values(DriveCase{0, Hands::Hud}, DriveCase{1, Hands::Hud}, DriveCase{2, Hands::Hud},
                      DriveCase{0, Hands::Keyboard}, DriveCase{1, Hands::Keyboard}, DriveCase{2, Hands::Keyboard},
                      DriveCase{0, Hands::Gamepad}, DriveCase{1, Hands::Gamepad}, DriveCase{2, Hands::Gamepad}),
    [](const auto& info) { return "type" + std::to_string(info.param.type) + "_" + HandsName(info.param.hands); });

TEST_P(Driving, TheTruckGoesForwardAndTurnsRight) {
  Open({.control_type = GetParam().type});
  StartEngine();
  // Lets the truck and the HUD run a little before the start is recorded; DragWheel also needs a
  // drawn frame to find the wheel in.
  Frames(10);
  const platform::Vec3 start = At("/Trucks/Truck1").WorldPosition();
  const platform::Vec3 heading = At("/Trucks/Truck1").Forward();
  DriveRight();
  Seconds(3);
  EXPECT_GT(Truck().SpeedKmh(), 5.0f);
  EXPECT_GT(Truck().SteerAngle(), 0.1f);
  const platform::Vec3 moved = At("/Trucks/Truck1").WorldPosition() - start;
  // Measures the way gone along the starting heading, so reversing would give a negative number
  // and sliding sideways would add nothing.
  EXPECT_GT(glm::dot(moved, heading), 2.0f) << "forward";
  const platform::Vec3 now = At("/Trucks/Truck1").Forward();
  // Yaw from +z towards +x, so a turn to the right is positive. The 0.05 rad asked for is about
  // 3°.
  const float turned = std::atan2(now.x, now.z) - std::atan2(heading.x, heading.z);
  EXPECT_GT(turned, 0.05f) << "to the right";
}

// ---- what the HUD shows --------------------------------------------------------------------

TEST_F(HudFixture, EachTypeShowsItsSteeringControls) {
  struct Shown {
    int type;
    bool buttons, wheel, tilt_hint;
  };
  for (const Shown s : {Shown{0, true, false, false}, Shown{1, false, true, false}, Shown{2, false, false, true}}) {
    SCOPED_TRACE(s.type);
    // The level is opened afresh for each type within one test, so nothing found for one type
    // carries over to the next.
    Open({.control_type = s.type});
    StartEngine();
    Frames(1);
    EXPECT_EQ(Active(std::string(kPlay) + "/LeftButton"), s.buttons);
    EXPECT_EQ(Active(std::string(kPlay) + "/RightButton"), s.buttons);
    EXPECT_EQ(Active(std::string(kPlay) + "/Steering"), s.wheel);
    EXPECT_EQ(Active(std::string(kPlay) + "/TiltHint"), s.tilt_hint);
    for (const char* always : {"Gas", "Brake", "Gear", "Horn", "Headlights", "Camera", "Pause"})
      EXPECT_TRUE(Active(std::string(kPlay) + "/" + always)) << always;
  }
}

TEST_F(HudFixture, PedalsAndSteerButtonsLightAsTheirKeysAct) {
  Open();
  StartEngine();
  auto lit = [&](const char* name) { return At(std::string(kPlay) + "/" + name).GetComponent<platform::UiButton>()->Lit(); };
  Key("W", true);
  Key("A", true);
  Frames(2);
  EXPECT_TRUE(lit("Gas"));
  EXPECT_TRUE(lit("LeftButton"));
  EXPECT_FALSE(lit("Brake"));
  EXPECT_FALSE(lit("RightButton"));
  Key("W", false);
  Key("A", false);
  // Pressed together with the two releases, so the same two frames must put the old lights out and
  // bring the brake's on.
  Key("Space", true);
  Frames(2);
  EXPECT_FALSE(lit("Gas"));
  EXPECT_FALSE(lit("LeftButton"));
  EXPECT_TRUE(lit("Brake"));
}

TEST_F(HudFixture, TheWheelSpringsBackWhenLetGo) {
  Open({.control_type = 1});
  StartEngine();
  Frames(1);
  auto& wheel = *At(std::string(kPlay) + "/Steering").GetComponent<platform::SteeringWheel>();
  const platform::UiFrame& frame = platform::InputOf(engine()).LastUiFrame();
  const platform::UiNode* node = frame.Find(wheel.Object());
  ASSERT_NE(node, nullptr);
  const platform::Vec2 centre = frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center()));
  const float r = 0.4f * node->box.Size().x * node->scale;
  auto& input = platform::InputOf(engine()).GetInput();
  // Taking hold away from the top must not turn the wheel by itself: only movement after the press
  // counts, so a quarter of the way round reads 90°, not the finger's own position.
  input.PushPointerDown(1, centre + platform::Vec2(-r, 0.0f));  // the left of the rim
  Frames(1);
  input.PushPointerMove(1, centre + platform::Vec2(0.0f, -r));  // up to the top: a quarter turn clockwise
  Frames(1);
  EXPECT_NEAR(wheel.Angle(), 90.0f, 1.0f);
  // Positive z turns anticlockwise on screen, hence the opposite sign to Angle().
  EXPECT_NEAR(wheel.Object().LocalEulerAngles().z, -90.0f, 1.0f) << "drawn turned clockwise";
  input.PushPointerMove(1, centre + platform::Vec2(r, 0.0f));
  Frames(1);
  EXPECT_NEAR(wheel.Angle(), 180.0f, 1.0f);
  input.PushPointerMove(1, centre + platform::Vec2(0.0f, r));
  Frames(1);
  EXPECT_NEAR(wheel.Angle(), 270.0f, 1.0f);
  // The finger has now gone 360° round, but the wheel must stop at 270°. The next move takes the
  // finger to 450° and must change nothing.
  input.PushPointerMove(1, centre + platform::Vec2(-r, 0.0f));
  Frames(1);
  EXPECT_NEAR(wheel.Angle(), 270.0f, 1.0f) << "up to the lock, a turn and a half";
  input.PushPointerMove(1, centre + platform::Vec2(0.0f, -r));
  Frames(1);
  EXPECT_NEAR(wheel.Angle(), 270.0f, 1.0f) << "no further than the lock";
  input.PushPointerUp(1, centre + platform::Vec2(0.0f, -r));
  Frames(1);
  Seconds(0.6);
  // Compared exactly: the spring has to end on zero within 0.6 s, not merely come close to it.
  EXPECT_EQ(wheel.Angle(), 0.0f);
}

}  // namespace
}  // namespace hud_test
