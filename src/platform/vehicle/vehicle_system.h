#pragma once
// VehicleSystem: what all vehicles of the process share — the control mode the menu sets and
// the player's hands (HUD, keys, gamepad, tilt), which the input system and the HUD write
// each frame and player vehicles read each physics step.
#include "platform/engine/engine_system.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class Engine;
class ComponentRegistry;

class VehicleSystem final : public EngineSystem {
 public:
  ControlMode Mode() const { return mode_; }
  void SetMode(ControlMode mode) { mode_ = mode; }
  PlayerDriveState& Player() { return player_; }
  const PlayerDriveState& Player() const { return player_; }
  VehicleInput PlayerInput() const { return ComposePlayerInput(mode_, player_); }

 private:
  ControlMode mode_ = ControlMode::TouchButtons;
  PlayerDriveState player_;
};

// Installs physics and the vehicle system (once) and returns the vehicle system.
VehicleSystem& InstallVehicles(Engine& engine);

// Registers the vehicle, wheel, trailer, chase camera and autopilot components.
void RegisterVehicleComponents(ComponentRegistry& registry);

}  // namespace platform
