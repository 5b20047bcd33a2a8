// Player controls: what each control mode reads, keys, gamepad and tilt from the engine's input.
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/ui/input.h"
#include "platform/ui/input_system.h"
#include "platform/vehicle/gear_control.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_system.h"

namespace vehicle_test {
namespace {

using platform::ControlMode;
using platform::PlayerDriveState;

// One row of the mode table: the state of the controls, the mode that reads it and the driving
// input expected from them.
struct ModeCase {
  const char* name;
  ControlMode mode;
  PlayerDriveState state;
  float steer, throttle, brake;
};

// Fills the on-screen controls and the tilt together, so a row can set them against each other and
// show which one the mode reads.
PlayerDriveState Hud(bool gas, bool brake, bool left, bool right, float wheel, float tilt) {
  PlayerDriveState s;
  s.hud.gas = gas;
  s.hud.brake = brake;
  s.hud.left = left;
  s.hud.right = right;
  s.hud.steering_wheel = wheel;
  s.tilt = tilt;
  return s;
}

// Sets keys only; the on-screen controls and tilt keep their defaults.
PlayerDriveState Keys(bool up, bool left) {
  PlayerDriveState s;
  s.keys.up = up;
  s.keys.left = left;
  return s;
}

class ControlModes : public ::testing::TestWithParam<ModeCase> {};

// Gas and brake count in each mode tried here, while the mode picks among buttons, wheel and tilt
// for the steering.
TEST_P(ControlModes, SteerFromTheModesControlAndPedalsAlways) {
  const auto& c = GetParam();
  const auto in = platform::ComposePlayerInput(c.mode, c.state);
  EXPECT_FLOAT_EQ(in.steer, c.steer);
  EXPECT_FLOAT_EQ(in.throttle, c.throttle);
  EXPECT_FLOAT_EQ(in.brake, c.brake);
}

// The first two rows share one state: right button held, wheel at -0.5, tilt at 0.3. Buttons steer
// 1 and the wheel -0.5, so a mode reading the wrong control fails. Row names become test names,
// for which GoogleTest allows only letters, digits and underscores, and they must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Modes, ControlModes,
    ::testing::Values(
        // The same hands on every mode: only that mode's steering counts.
        ModeCase{"ButtonsReadButtons", ControlMode::TouchButtons, Hud(true, false, false, true, -0.5f, 0.3f), 1.0f, 1.0f, 0.0f},
        ModeCase{"WheelReadsWheel", ControlMode::SteeringWheel, Hud(true, false, false, true, -0.5f, 0.3f), -0.5f, 1.0f, 0.0f},
        ModeCase{"TiltReadsTilt", ControlMode::Tilt, Hud(false, true, false, true, -0.5f, 0.3f), 0.3f, 0.0f, 1.0f},
        ModeCase{"TiltIsClamped", ControlMode::Tilt, Hud(false, false, false, false, 0.0f, 4.0f), 1.0f, 0.0f, 0.0f},
        // Keys work in every mode.
        ModeCase{"KeysInTiltMode", ControlMode::Tilt, Keys(true, true), -1.0f, 1.0f, 0.0f},
        ModeCase{"KeysInButtonMode", ControlMode::TouchButtons, Keys(true, false), 0.0f, 1.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Controls, AGamepadCountsOnlyWhenConnected) {
  PlayerDriveState s;
  s.gamepad.steer = 0.6f;
  s.gamepad.throttle = 0.4f;
  // The pad's values are already set but it is not marked connected, so they must be ignored.
  EXPECT_FLOAT_EQ(platform::ComposePlayerInput(ControlMode::TouchButtons, s).throttle, 0.0f);
  s.gamepad.connected = true;
  const auto in = platform::ComposePlayerInput(ControlMode::TouchButtons, s);
  EXPECT_FLOAT_EQ(in.throttle, 0.4f);
  EXPECT_FLOAT_EQ(in.steer, 0.6f);
}

TEST(Controls, TheModeIsOneSettingForTheProcessAndStays) {
  platform::VehicleSystem system;
  EXPECT_EQ(system.Mode(), ControlMode::TouchButtons);
  system.SetMode(ControlMode::Tilt);
  // Player() gives access to the system's own state, which PlayerInput() then combines with the
  // mode. In the default button mode this tilt would not steer.
  system.Player().tilt = -0.25f;
  EXPECT_FLOAT_EQ(system.PlayerInput().steer, -0.25f);
  EXPECT_EQ(system.Mode(), ControlMode::Tilt);
}

TEST(Controls, KeysGamepadAndTiltAreReadFromTheInput) {
  using platform::GamepadAxis;
  using platform::Key;
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*feed)(platform::Input&);
    float throttle, brake, steer;
    bool handbrake;
  };
  const Case cases[] = {
      {"arrows", [](platform::Input& in) { in.PushKey(Key::UpArrow, true); in.PushKey(Key::LeftArrow, true); }, 1.0f, 0.0f, -1.0f, false},
      {"wasd and space", [](platform::Input& in) { in.PushKey(Key::S, true); in.PushKey(Key::D, true); in.PushKey(Key::Space, true); },
       0.0f, 1.0f, 1.0f, true},
      {"stick inside its dead zone",
       [](platform::Input& in) { in.PushGamepadCount(1); in.PushGamepadAxis(GamepadAxis::LeftX, 0.1f); }, 0.0f, 0.0f, 0.0f, false},
      {"stick and triggers",
       [](platform::Input& in) {
         // The stick's travel past the dead zone is stretched back to full range: with a dead zone
         // of 0.15, (0.575 - 0.15) / 0.85 = 0.5. The triggers come through unchanged, even the
         // small 0.2.
         in.PushGamepadCount(1); in.PushGamepadAxis(GamepadAxis::LeftX, -0.575f); in.PushGamepadAxis(GamepadAxis::RightTrigger, 0.7f);
         in.PushGamepadAxis(GamepadAxis::LeftTrigger, 0.2f); in.PushGamepadButton(platform::GamepadButton::South, true);
       },
       0.7f, 0.2f, -0.5f, true},
      {"an unplugged pad counts for nothing",
       [](platform::Input& in) { in.PushGamepadAxis(GamepadAxis::RightTrigger, 0.9f); }, 0.0f, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Input for each case, or keys held in one would carry over into the next.
    platform::Input input;
    c.feed(input);
    // Pushed events take effect here, so this has to come before ReadDriveInput.
    input.ApplyFrame(1.0f / 60.0f);
    platform::PlayerDriveState state;
    bool mouseSeen = false;
    platform::ReadDriveInput(input, state, mouseSeen);
    const auto in = platform::ComposePlayerInput(ControlMode::TouchButtons, state);
    EXPECT_FLOAT_EQ(in.throttle, c.throttle);
    EXPECT_FLOAT_EQ(in.brake, c.brake);
    // Compared with a tolerance because rescaling the stick rounds.
    EXPECT_NEAR(in.steer, c.steer, 1e-5f);
    EXPECT_EQ(in.handbrake, c.handbrake);
  }
}

TEST(Controls, TiltIsTheDevicesRollElseTheMouseOnceItMoved) {
  platform::Input input;
  input.SetScreenSize(platform::Vec2(1000.0f, 500.0f));
  platform::PlayerDriveState state;
  // Kept by the caller and handed to each read, so that one read can remember for the next that
  // the mouse has moved.
  bool mouseSeen = false;
  input.ApplyFrame(1.0f / 60.0f);
  platform::ReadDriveInput(input, state, mouseSeen);
  EXPECT_FLOAT_EQ(state.tilt, 0.0f) << "a mouse that never moved steers nothing";
  // Tilt is the distance from the middle of the screen over half its width: (750 - 500) / 500 =
  // 0.5. The height plays no part.
  input.PushMouseMove(platform::Vec2(750.0f, 100.0f), platform::Vec2(5.0f, 0.0f));
  input.ApplyFrame(1.0f / 60.0f);
  platform::ReadDriveInput(input, state, mouseSeen);
  EXPECT_FLOAT_EQ(state.tilt, 0.5f);
  // This frame has no mouse movement, so the tilt must come from the remembered flag and the
  // position, not from the movement.
  input.ApplyFrame(1.0f / 60.0f);  // standing still now, still where it was
  platform::ReadDriveInput(input, state, mouseSeen);
  EXPECT_FLOAT_EQ(state.tilt, 0.5f);
  // A motion sensor wins: a 15° roll is half the steer.
  input.SetAccelerometer(true, platform::Vec3(-9.81f * 0.25f, -9.5f, 0.0f));
  // The mouse still stands at +0.5, so the negative result can only come from the sensor. Its x is
  // -0.25 of 9.81, which doubles to -0.5. No ApplyFrame is needed before the sensor is read.
  platform::ReadDriveInput(input, state, mouseSeen);
  EXPECT_NEAR(state.tilt, -0.5f, 1e-5f);
}

}  // namespace
}  // namespace vehicle_test
