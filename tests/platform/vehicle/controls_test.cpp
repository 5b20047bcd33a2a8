// Player controls: what each control mode reads, and keys and gamepad on top.
#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_system.h"

namespace vehicle_test {
namespace {

using platform::ControlMode;
using platform::PlayerDriveState;

struct ModeCase {
  const char* name;
  ControlMode mode;
  PlayerDriveState state;
  float steer, throttle, brake;
};

PlayerDriveState Hud(bool gas, bool brake, bool left, bool right, float wheel, float tilt) {
  PlayerDriveState s;
  s.hud.gas = gas;
  s.hud.brake = brake;
  s.hud.left = left;
  s.hud.right = right;
  s.hud.steeringWheel = wheel;
  s.tilt = tilt;
  return s;
}

PlayerDriveState Keys(bool up, bool left) {
  PlayerDriveState s;
  s.keys.up = up;
  s.keys.left = left;
  return s;
}

class ControlModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ControlModes, SteerFromTheModesControlAndPedalsAlways) {
  const auto& c = GetParam();
  const auto in = platform::ComposePlayerInput(c.mode, c.state);
  EXPECT_FLOAT_EQ(in.steer, c.steer);
  EXPECT_FLOAT_EQ(in.throttle, c.throttle);
  EXPECT_FLOAT_EQ(in.brake, c.brake);
}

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
  system.Player().tilt = -0.25f;
  EXPECT_FLOAT_EQ(system.PlayerInput().steer, -0.25f);
  EXPECT_EQ(system.Mode(), ControlMode::Tilt);
}

}  // namespace
}  // namespace vehicle_test
