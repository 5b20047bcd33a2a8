#pragma once
// SteeringWheel: the on-screen wheel of the steering-wheel control mode. A finger on it turns
// it by the angle it sweeps around the wheel's centre, up to the lock either way; let go, it
// springs back to straight. The HUD input gets the wheel's angle over its lock (-1 full left,
// 1 full right). While nobody holds it, the wheel follows the keyboard's or a gamepad's
// steer, so the picture matches what the truck does. The object needs a UiImage that takes
// pointer input and no handler of its own above it; the spokes below must not take input. It
// turns about its rect's pivot, which belongs at its centre.
// Units: degrees, degrees per second; clockwise is to the right.
#include "platform/engine/component.h"

namespace platform {

class SteeringWheel final : public Component {
 public:
  float maxAngle = 270.0f;     // lock, either way
  float returnSpeed = 540.0f;  // spring back

  // The angle the player's finger set, clockwise; springs back to 0 once let go.
  float Angle() const { return angle_; }
  bool Held() const { return held_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Update() override;
  void OnDisable() override;

 private:
  // The angle of a canvas point around the wheel's centre (counter-clockwise from +x), or
  // false when the wheel is not laid out this frame.
  bool AngleOf(Vec2 canvas_point, float& degrees) const;
  void Show(float degrees);

  bool held_ = false;
  int pointer_ = 0;
  float grip_ = 0.0f;    // where the finger was last frame, around the centre
  float angle_ = 0.0f;   // set by the finger
  float shown_ = 0.0f;   // as drawn
};

}  // namespace platform
