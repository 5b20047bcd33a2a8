#include "platform/vehicle/vehicle_system.h"

#include "platform/ui/action_map.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/input_system.h"

namespace platform {

namespace {
constexpr float kGravity = 9.81f;     // m/s²
constexpr float kFullTiltSine = 0.5f;  // a 30° roll steers fully
}  // namespace

void ReadDriveInput(const platform::Input& input, const ActionMap& actions, PlayerDriveState& state, bool& mouse_seen) {
  DriveKeys& keys = state.keys;
  keys.up = actions.KeyHeld(input, Action::Accelerate);
  keys.down = actions.KeyHeld(input, Action::Brake);
  keys.left = actions.KeyHeld(input, Action::SteerLeft);
  keys.right = actions.KeyHeld(input, Action::SteerRight);
  keys.handbrake = actions.KeyHeld(input, Action::Handbrake);

  // The controller bindings: a gamepad, or a wheel and pedals through their joystick axes.
  GamepadDrive& pad = state.gamepad;
  pad.steer = actions.ControllerValue(input, Action::SteerRight) - actions.ControllerValue(input, Action::SteerLeft);
  pad.throttle = actions.ControllerValue(input, Action::Accelerate);
  pad.brake = actions.ControllerValue(input, Action::Brake);
  pad.handbrake = actions.ControllerValue(input, Action::Handbrake) > 0.5f;
  pad.connected = pad.steer != 0.0f || pad.throttle > 0.0f || pad.brake > 0.0f || pad.handbrake;

  // Held in landscape, rolling the device to the right tips gravity along its x axis.
  if (input.HasAccelerometer()) {
    state.tilt = std::clamp(input.Acceleration().x / kGravity / kFullTiltSine, -1.0f, 1.0f);
  } else {
    mouse_seen = mouse_seen || input.GetAxisRaw("Mouse X") != 0.0f || input.GetAxisRaw("Mouse Y") != 0.0f;
    const float width = input.ScreenSize().x;
    state.tilt = mouse_seen && width > 0.0f
                     ? std::clamp(input.MousePosition().x / width * 2.0f - 1.0f, -1.0f, 1.0f)
                     : 0.0f;
  }
}

void ReadDriveInput(const platform::Input& input, PlayerDriveState& state, bool& mouse_seen) {
  ReadDriveInput(input, ActionMap(), state, mouse_seen);
}

void VehicleSystem::Input(Engine& engine) {
  if (auto* input = engine.GetSystem<InputSystem>())
    ReadDriveInput(input->GetInput(), input->Actions(), player_, mouse_seen_);
}

VehicleSystem& InstallVehicles(Engine& engine) {
  InstallPhysics(engine);
  // Before the vehicle system, so its input phase reads this frame's keys.
  InputOf(engine);
  if (auto* system = engine.GetSystem<VehicleSystem>()) return *system;
  return engine.AddSystem(std::make_unique<VehicleSystem>());
}

}  // namespace platform
