#include "platform/vehicle/vehicle_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/input_system.h"

namespace platform {

namespace {
constexpr float kStickDeadZone = 0.15f;
constexpr float kGravity = 9.81f;     // m/s²
constexpr float kFullTiltSine = 0.5f;  // a 30° roll steers fully
}  // namespace

void ReadDriveInput(const platform::Input& input, PlayerDriveState& state, bool& mouse_seen) {
  DriveKeys& keys = state.keys;
  keys.up = input.GetKey(Key::W) || input.GetKey(Key::UpArrow);
  keys.down = input.GetKey(Key::S) || input.GetKey(Key::DownArrow);
  keys.left = input.GetKey(Key::A) || input.GetKey(Key::LeftArrow);
  keys.right = input.GetKey(Key::D) || input.GetKey(Key::RightArrow);
  keys.handbrake = input.GetKey(Key::Space);

  GamepadDrive& pad = state.gamepad;
  pad.connected = input.GamepadConnected();
  const float stick = input.GetGamepadAxis(GamepadAxis::LeftX);
  // Outside the dead zone the stick's travel is rescaled to the full steer.
  pad.steer = std::abs(stick) < kStickDeadZone
                  ? 0.0f
                  : std::copysign((std::abs(stick) - kStickDeadZone) / (1.0f - kStickDeadZone), stick);
  pad.throttle = input.GetGamepadAxis(GamepadAxis::RightTrigger);
  pad.brake = input.GetGamepadAxis(GamepadAxis::LeftTrigger);
  pad.handbrake = input.GetGamepadButton(GamepadButton::South);
  if (!pad.connected) pad = GamepadDrive{};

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

void VehicleSystem::Input(Engine& engine) {
  if (auto* input = engine.GetSystem<InputSystem>()) ReadDriveInput(input->GetInput(), player_, mouse_seen_);
}

VehicleSystem& InstallVehicles(Engine& engine) {
  InstallPhysics(engine);
  // Before the vehicle system, so its input phase reads this frame's keys.
  InputOf(engine);
  if (auto* system = engine.GetSystem<VehicleSystem>()) return *system;
  return engine.AddSystem(std::make_unique<VehicleSystem>());
}

}  // namespace platform
