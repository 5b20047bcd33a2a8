/*
 * Copies the pressed state of a UiButton into one field of the player's HUD input every frame, and
 * lights the button from the keyboard and gamepad state. The two directions stay apart: the lit
 * state never feeds back into the input. Disabling writes the field off, since no later Update
 * would release it.
 */
#include "platform/vehicle/drive_button.h"

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_system.h"

namespace platform {

namespace {

constexpr float kPedalLit = 0.1f;  // trigger travel that lights a pedal
constexpr float kSteerLit = 0.3f;  // stick travel that lights a steer button

// Handbrake leaves the switch for the final return, so every path yields a field to refer to.
bool& HudField(HudDriveInput& hud, DriveControl control) {
  switch (control) {
    case DriveControl::Gas: return hud.gas;
    case DriveControl::Brake: return hud.brake;
    case DriveControl::SteerLeft: return hud.left;
    case DriveControl::SteerRight: return hud.right;
    case DriveControl::Handbrake: break;
  }
  return hud.handbrake;
}

// Whether the keyboard or the pad works this control now.
bool OtherHandsOn(const PlayerDriveState& hands, DriveControl control) {
  const DriveKeys& k = hands.keys;
  const GamepadDrive& pad = hands.gamepad;
  switch (control) {
    case DriveControl::Gas: return k.up || pad.throttle > kPedalLit;
    // The handbrake keys light the brake button as well as a handbrake button.
    case DriveControl::Brake: return k.down || k.handbrake || pad.brake > kPedalLit || pad.handbrake;
    case DriveControl::SteerLeft: return k.left || pad.steer < -kSteerLit;
    case DriveControl::SteerRight: return k.right || pad.steer > kSteerLit;
    case DriveControl::Handbrake: return k.handbrake || pad.handbrake;
  }
  return false;
}

}  // namespace

void DriveButton::Write(bool on) { HudField(InstallVehicles(GetEngine()).Player().hud, control) = on; }

void DriveButton::Update() {
  auto* button = GetComponent<UiButton>();
  if (!button) return;
  // Off is written as well as on, so two enabled buttons with the same control would overwrite
  // each other.
  Write(button->Pressed());
  button->SetLit(OtherHandsOn(InstallVehicles(GetEngine()).Player(), control));
}

void DriveButton::OnDisable() {
  Write(false);
  if (auto* button = GetComponent<UiButton>()) button->SetLit(false);
}

}  // namespace platform
