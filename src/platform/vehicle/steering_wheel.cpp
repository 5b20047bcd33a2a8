#include "platform/vehicle/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_system.h"

namespace platform {

namespace {

constexpr float kDegrees = 57.2957795f;
constexpr float kGripRadius = 4.0f;  // canvas units; nearer the centre the angle means nothing

float Wrap180(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

float Towards(float from, float to, float step) {
  if (from < to) return std::min(from + step, to);
  return std::max(from - step, to);
}

}  // namespace

bool SteeringWheel::AngleOf(Vec2 canvas_point, float& degrees) const {
  const UiNode* node = InputOf(GetEngine()).LastUiFrame().Find(Object());
  if (!node) return false;
  // The wheel turns about its rect's pivot, which its turning leaves in place.
  const auto* rect = GetComponent<UiRect>();
  const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
  const Vec2 centre = node->to_canvas.Apply(node->box.min + node->box.Size() * pivot);
  const Vec2 d = canvas_point - centre;
  if (glm::length(d) < kGripRadius) return false;
  degrees = std::atan2(d.y, d.x) * kDegrees;
  return true;
}

void SteeringWheel::OnPointerDown(const PointerEvent& event) {
  if (held_) return;  // a second finger does not take the wheel over
  if (!AngleOf(event.position, grip_)) return;
  held_ = true;
  pointer_ = event.pointerId;
}

void SteeringWheel::OnPointerUp(const PointerEvent& event) {
  if (held_ && event.pointerId == pointer_) held_ = false;
}

void SteeringWheel::Update() {
  InputSystem& input_system = InputOf(GetEngine());
  const Input& input = input_system.GetInput();
  const float dt = Time().UnscaledDeltaTime();
  if (held_) {
    const PointerState* pointer = input.FindPointer(pointer_);
    const UiNode* node = input_system.LastUiFrame().Find(Object());
    float now = grip_;
    if (!pointer || !node) {
      held_ = false;
    } else if (AngleOf(input_system.LastUiFrame().ToCanvas(*node, pointer->position), now)) {
      // Counter-clockwise on the canvas is a turn to the left.
      angle_ = std::clamp(angle_ - Wrap180(now - grip_), -maxAngle, maxAngle);
      grip_ = now;
    }
  }
  if (!held_) angle_ = Towards(angle_, 0.0f, returnSpeed * dt);

  VehicleSystem& vehicles = InstallVehicles(GetEngine());
  const float lock = std::max(maxAngle, 1.0f);
  vehicles.Player().hud.steering_wheel = angle_ / lock;

  // With no finger on it the wheel shows the keys' or the stick's steer.
  const PlayerDriveState& hands = vehicles.Player();
  float other = (hands.keys.right ? 1.0f : 0.0f) - (hands.keys.left ? 1.0f : 0.0f);
  if (hands.gamepad.connected && std::abs(hands.gamepad.steer) > std::abs(other)) other = hands.gamepad.steer;
  const bool finger = held_ || angle_ != 0.0f;
  Show(finger ? angle_ : Towards(shown_, other * maxAngle, returnSpeed * dt));
}

void SteeringWheel::OnDisable() {
  held_ = false;
  angle_ = 0.0f;
  InstallVehicles(GetEngine()).Player().hud.steering_wheel = 0.0f;
  Show(0.0f);
}

void SteeringWheel::Show(float degrees) {
  shown_ = degrees;
  Object().SetLocalEulerAngles({0.0f, 0.0f, -degrees});
}

}  // namespace platform
