#pragma once
// DriveButton: an on-screen pedal or steer button. While a finger holds its UiButton the
// player's HUD input has that control on; the button also shows pressed while the keyboard or
// a gamepad does the same thing, so the player sees which keys drive. Hiding the button
// (pause, an ending) lets go of the control.
#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace platform {

enum class DriveControl { Gas, Brake, SteerLeft, SteerRight, Handbrake };

class DriveButton final : public Component {
 public:
  DriveControl control = DriveControl::Gas;

  void Update() override;
  void OnDisable() override;

 private:
  void Write(bool on);
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::DriveControl> {
  static constexpr std::array<std::string_view, 5> names{"Gas", "Brake", "SteerLeft", "SteerRight", "Handbrake"};
};
