#pragma once
// VehicleSystem: what all vehicles of the process share — the control mode the menu sets and
// the player's hands (HUD, keys, gamepad, tilt), which player vehicles read each physics step.
// The HUD writes its part; in its input phase, after the input system's, this system copies
// keys, gamepad and tilt from the engine's Input: arrows or WASD, space for the handbrake; the
// left stick steers, the right trigger is the gas, the left one the brake, A the handbrake;
// tilt is the device's roll where there is a motion sensor, else the mouse across the window.
#include "platform/engine/engine_system.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class ActionMap;

class Engine;
class ComponentRegistry;
class Input;

class VehicleSystem final : public EngineSystem {
 public:
  ControlMode Mode() const { return mode_; }
  void SetMode(ControlMode mode) { mode_ = mode; }
  PlayerDriveState& Player() { return player_; }
  const PlayerDriveState& Player() const { return player_; }
  VehicleInput PlayerInput() const { return ComposePlayerInput(mode_, player_); }

  void Input(Engine& engine) override;

 private:
  ControlMode mode_ = ControlMode::TouchButtons;
  PlayerDriveState player_;
  bool mouse_seen_ = false;
};

// What the keyboard, a gamepad and the tilt give this frame. The mouse stands in for the tilt
// only once it has moved (mouseSeen keeps that): before, its place means nothing.
void ReadDriveInput(const platform::Input& input, const ActionMap& actions, PlayerDriveState& state, bool& mouse_seen);
// The same with the default controls.
void ReadDriveInput(const platform::Input& input, PlayerDriveState& state, bool& mouse_seen);

// Installs physics, the input system and the vehicle system (once) and returns the latter.
VehicleSystem& InstallVehicles(Engine& engine);

// Registers the vehicle, wheel, trailer, chase camera and autopilot components.
void RegisterVehicleComponents(ComponentRegistry& registry);

}  // namespace platform
