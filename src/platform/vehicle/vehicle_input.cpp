/*
 * Turns held keys, on-screen controls and gamepad readings into one VehicleInput.
 * ComposePlayerInput starts from the HUD's result for the given mode, then merges in the keys and,
 * when one is connected, the gamepad. The functions keep no state, so a result depends on the
 * arguments alone.
 */
#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace platform {

VehicleInput InputFromKeys(const DriveKeys& keys) {
  VehicleInput in;
  in.throttle = keys.up ? 1.0f : 0.0f;
  in.brake = keys.down ? 1.0f : 0.0f;
  // Left and right held together cancel out: 1 - 1 = 0.
  in.steer = (keys.right ? 1.0f : 0.0f) - (keys.left ? 1.0f : 0.0f);
  in.handbrake = keys.handbrake;
  return in;
}

VehicleInput InputFromHud(ControlMode mode, const HudDriveInput& hud, float tilt) {
  VehicleInput in;
  in.throttle = hud.gas ? 1.0f : 0.0f;
  in.brake = hud.brake ? 1.0f : 0.0f;
  in.handbrake = hud.handbrake;
  switch (mode) {
    case ControlMode::TouchButtons: in.steer = (hud.right ? 1.0f : 0.0f) - (hud.left ? 1.0f : 0.0f); break;
    case ControlMode::SteeringWheel: in.steer = std::clamp(hud.steering_wheel, -1.0f, 1.0f); break;
    case ControlMode::Tilt: in.steer = std::clamp(tilt, -1.0f, 1.0f); break;
  }
  return in;
}

VehicleInput ComposePlayerInput(ControlMode mode, const PlayerDriveState& state) {
  VehicleInput out = InputFromHud(mode, state.hud, state.tilt);
  auto merge = [&out](const VehicleInput& in) {
    out.throttle = std::max(out.throttle, in.throttle);
    out.brake = std::max(out.brake, in.brake);
    // Compared by size with the sign kept: HUD 0.3 and keys -1 give -1. On a tie the earlier
    // source stays, so HUD -1 holds against keys +1.
    if (std::abs(in.steer) > std::abs(out.steer)) out.steer = in.steer;
    out.handbrake = out.handbrake || in.handbrake;
  };
  merge(InputFromKeys(state.keys));
  if (state.gamepad.connected) {
    VehicleInput pad;
    pad.throttle = std::clamp(state.gamepad.throttle, 0.0f, 1.0f);
    pad.brake = std::clamp(state.gamepad.brake, 0.0f, 1.0f);
    pad.steer = std::clamp(state.gamepad.steer, -1.0f, 1.0f);
    pad.handbrake = state.gamepad.handbrake;
    merge(pad);
  }
  return out;
}

}  // namespace platform
