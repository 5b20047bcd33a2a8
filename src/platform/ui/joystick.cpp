/*
 * Turns held pointers into stick and drag values. The press and release hooks store only a pointer
 * id; position and movement are looked up in Input, and the widget's place in the last laid-out UI
 * frame, each time a value is asked for. Value() is therefore current before Update has run, while
 * Update only moves the knob and drops an id that Input no longer lists.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/ui_layout.h"

namespace platform {
namespace {

const PointerState* HeldPointer(Engine& engine, int id) {
  if (id < 0) return nullptr;
  auto* input = engine.GetSystem<InputSystem>();
  return input ? input->GetInput().FindPointer(id) : nullptr;
}

// Shortens v to length and keeps its direction: (30, 40) limited to 20 becomes (12, 16).
Vec2 ClampLength(Vec2 v, float length) {
  const float l = glm::length(v);
  return l > length && l > 0.0f ? v * (length / l) : v;
}

}  // namespace

// ---- UiJoystick -------------------------------------------------------------------------------

const UiNode* UiJoystick::Node() const {
  auto* input = GetEngine().GetSystem<InputSystem>();
  return input ? input->LastUiFrame().Find(Object()) : nullptr;
}

// The set radius wins, then the laid-out box, then sizeDelta while the ring is not in the frame.
// With none of them the result is 0, which Value() must test before it divides.
float UiJoystick::Radius() const {
  if (radius_ > 0.0f) return radius_;
  if (const UiNode* node = Node()) return node->box.Size().x * 0.5f;
  if (auto* rect = GetComponent<UiRect>()) return rect->sizeDelta.x * 0.5f;
  return 0.0f;
}

bool UiJoystick::Held() const { return HeldPointer(GetEngine(), pointer_) != nullptr; }

Vec2 UiJoystick::HeldOffset() const {
  const PointerState* pointer = HeldPointer(GetEngine(), pointer_);
  const UiNode* node = Node();
  auto* input = GetEngine().GetSystem<InputSystem>();
  if (!pointer || !node || !input) return Vec2(0.0f);
  const Vec2 centre = node->to_canvas.Apply(node->box.Center());
  const Vec2 finger = input->LastUiFrame().ToCanvas(*node, pointer->position);
  return ClampLength(finger - centre, Radius());
}

Vec2 UiJoystick::Value() const {
  const float radius = Radius();
  if (radius <= 0.0f) return Vec2(0.0f);
  const Vec2 v = HeldOffset() / radius;
  const float length = glm::length(v);
  // With a dead zone of 0, <= still catches a length of 0, which would otherwise be a divisor
  // below.
  if (length <= dead_zone_) return Vec2(0.0f);
  // Past the dead zone the travel is rescaled, so a small push still starts gently.
  const float scaled = std::min(1.0f, (length - dead_zone_) / std::max(1.0f - dead_zone_, 1e-3f));
  // With a dead zone of 0.1, a push of 0.55 becomes 0.45 / 0.9 = 0.5.
  return v * (scaled / length);
}

void UiJoystick::OnPointerDown(const PointerEvent& event) {
  onTouchDown.Invoke(GetEngine());
  // The handlers may have hidden the stick; a second finger does not take it over.
  if (!IsActiveAndEnabled() || Held()) return;
  pointer_ = event.pointerId;
}

void UiJoystick::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == pointer_) Release();
}

void UiJoystick::Release() { pointer_ = -1; }

void UiJoystick::Update() {
  if (pointer_ >= 0 && !Held()) Release();  // the pointer went without a release here
  if (pointer_ >= 0) {
    knob_offset_ = HeldOffset();
  } else {
    const float dt = Time().UnscaledDeltaTime();
    // The decay depends on elapsed time, not frame count: two frames of 8 ms shrink the offset as
    // much as one of 16 ms.
    knob_offset_ *= spring_seconds_ > 0.0f ? std::exp(-dt / spring_seconds_) : 0.0f;
    // The exponential alone only approaches zero, so the last half pixel is snapped.
    if (glm::length(knob_offset_) < 0.5f) knob_offset_ = Vec2(0.0f);
  }
  if (SceneObject* knob = knob_.Get())
    if (auto* rect = knob->GetComponent<UiRect>()) rect->anchoredPosition = knob_offset_;
}

void UiJoystick::OnDisable() {
  // No spring here: the knob is centred at once.
  Release();
  knob_offset_ = Vec2(0.0f);
  if (SceneObject* knob = knob_.Get())
    if (auto* rect = knob->GetComponent<UiRect>()) rect->anchoredPosition = knob_offset_;
}

// ---- UiDragArea -------------------------------------------------------------------------------

bool UiDragArea::Held() const { return HeldPointer(GetEngine(), pointer_) != nullptr; }

Vec2 UiDragArea::Delta() const {
  const PointerState* pointer = HeldPointer(GetEngine(), pointer_);
  auto* input = GetEngine().GetSystem<InputSystem>();
  const UiNode* node = input ? input->LastUiFrame().Find(Object()) : nullptr;
  // Dividing by scale turns screen pixels into canvas units: 30 pixels at scale 2 are 15.
  if (!pointer || !node || node->scale <= 0.0f) return Vec2(0.0f);
  // Screen pixels run down, canvas units up.
  return Vec2(pointer->delta.x, -pointer->delta.y) / node->scale;
}

void UiDragArea::OnPointerDown(const PointerEvent& event) {
  // Held() asks Input, so an id left by a pointer that ended without a release does not block the
  // next press.
  if (!Held()) pointer_ = event.pointerId;
}

void UiDragArea::OnPointerUp(const PointerEvent& event) {
  if (event.pointerId == pointer_) pointer_ = -1;
}

void RegisterUiControls(ComponentRegistry& registry) {
  registry.Register<UiJoystick>("UiJoystick")
      .Field("knob", &UiJoystick::knob_)
      .Field("radius", &UiJoystick::radius_)
      .Field("deadZone", &UiJoystick::dead_zone_)
      .Field("springSeconds", &UiJoystick::spring_seconds_)
      .Field("onTouchDown", &UiJoystick::onTouchDown);
  registry.Register<UiDragArea>("UiDragArea");
}

}  // namespace platform
