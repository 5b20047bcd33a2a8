#pragma once
// What drives a vehicle, and where it comes from. The vehicle reads one VehicleInput per
// physics step. For the player it is composed from the process-wide control mode's on-screen
// controls (the HUD writes HudDriveInput), plus the keyboard and a gamepad, which always work.
namespace platform {

// The on-screen control scheme, one setting for the whole process.
enum class ControlMode { TouchButtons, SteeringWheel, Tilt };

struct VehicleInput {
  float throttle = 0.0f;  // 0..1
  float brake = 0.0f;     // 0..1
  float steer = 0.0f;     // -1 full left .. 1 full right
  bool handbrake = false;
};

// Written by the driving HUD every frame.
struct HudDriveInput {
  bool gas = false;
  bool brake = false;
  bool left = false;           // touch-button mode
  bool right = false;          // touch-button mode
  float steering_wheel = 0.0f;  // steering-wheel mode: the wheel's drag angle over its lock, -1..1
  bool handbrake = false;
};

// Keys held (arrows or WASD, space), written by the input system.
struct DriveKeys {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
  bool handbrake = false;
};

struct GamepadDrive {
  bool connected = false;
  float steer = 0.0f;     // left stick x, -1..1
  float throttle = 0.0f;  // right trigger, 0..1
  float brake = 0.0f;     // left trigger, 0..1
  bool handbrake = false;
};

// Everything the player's hands give, gathered by the input system and the HUD.
struct PlayerDriveState {
  HudDriveInput hud;
  DriveKeys keys;
  GamepadDrive gamepad;
  float tilt = 0.0f;  // tilt mode: the device's roll over its range, or the mouse x over the window, -1..1
};

VehicleInput InputFromKeys(const DriveKeys& keys);
// The HUD's part under a control mode: gas and brake always, steering from that mode's control.
VehicleInput InputFromHud(ControlMode mode, const HudDriveInput& hud, float tilt);
// All sources together: the strongest pedal and the largest steer win.
VehicleInput ComposePlayerInput(ControlMode mode, const PlayerDriveState& state);

}  // namespace platform
