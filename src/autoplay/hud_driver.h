#pragma once
// HudDriver: drives the player truck through the driving HUD, as a thumb on each pedal and the
// steer buttons would. It is given what a driver wants (pedals 0..1, steer -1..1, direction)
// and turns that into presses: a pedal is pressed in the share of frames it is wanted; the
// steer buttons are held
// while the wheels are short of the wanted angle and let go once there, so the wheels dither
// round it as a player's do; the gear lever is touched at R or D once the truck stands. The
// steering-wheel control mode turns the on-screen wheel instead of pressing buttons.
#include <string>

#include "platform/engine/ref.h"
#include "platform/vehicle/vehicle_input.h"

class HudHands;
class PlayUI;

namespace platform {
class SceneObject;
class VehicleController;
}  // namespace platform

class HudDriver {
 public:
  HudDriver(HudHands& hands, PlayUI& hud, platform::VehicleController& truck);

  // One frame. False when a control could not be reached; why says which and what covers it.
  bool Drive(const platform::VehicleInput& wanted, bool reverse, std::string* why);
  // Both feet on the brake, hands off the wheel.
  bool Brake(std::string* why);
  // Lifts every thumb from the pedals and buttons.
  void Release();

 private:
  bool Pedals(bool gas, bool brake, std::string* why);
  bool SteerButtons(float wanted, std::string* why);
  bool SteerWheel(float wanted, std::string* why);
  bool Gear(bool reverse, std::string* why);
  platform::SceneObject* Control(const platform::Ref<platform::SceneObject>& object) const;

  HudHands& hands_;
  platform::Ref<PlayUI> hud_;
  platform::Ref<platform::VehicleController> truck_;
  float wheel_angle_ = 0.0f;  // degrees the finger has turned the on-screen wheel
  // The wanted pedals, summed over frames: a pedal goes down for each whole one.
  float gas_share_ = 0.0f;
  float brake_share_ = 0.0f;
};
