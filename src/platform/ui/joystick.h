#pragma once
// On-screen sticks for touch play.
//
// UiJoystick: a ring the player presses and drags. While held, the knob (a child rect anchored
// at the ring's centre) follows the finger but stays inside the ring; Value() is the knob's
// offset over the radius, -1..1 on each axis (x right, y up), with a dead zone at the centre.
// On release the value drops to zero at once and the knob springs back to the centre. Only the
// first pointer that lands on the ring drives it; a second finger elsewhere is left to other
// widgets. onTouchDown runs on every press on the ring, before the stick starts to follow.
//
// UiDragArea: a region (usually invisible) that turns a drag into a per-frame delta, for look
// control. Both read the held pointer from Input when asked, so a reader's Update sees this
// frame's drag whatever the order of components.
//
// Either needs a raycast-target UiImage on its own object (the knob's image should not be one),
// so that the press lands on it.
#include "platform/engine/actions.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class ComponentRegistry;
class SceneObject;
struct UiNode;

class UiJoystick final : public Component {
 public:
  ActionList onTouchDown;

  // Canvas pixels from the centre to the edge of the knob's travel; 0: half the ring's width.
  float Radius() const;
  void SetRadius(float radius) { radius_ = radius; }
  float DeadZone() const { return dead_zone_; }
  void SetDeadZone(float dead_zone) { dead_zone_ = dead_zone; }
  void SetKnob(SceneObject* knob) { knob_ = knob; }

  bool Held() const;
  // -1..1 per axis, length at most 1; zero while not held and inside the dead zone.
  Vec2 Value() const;
  // Where the knob is drawn, canvas pixels from the ring's centre.
  Vec2 KnobOffset() const { return knob_offset_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void Update() override;
  void OnDisable() override;

 private:
  friend void RegisterUiControls(ComponentRegistry& registry);
  // The finger's offset from the centre in canvas pixels, clamped to the radius.
  Vec2 HeldOffset() const;
  const UiNode* Node() const;
  void Release();

  Ref<SceneObject> knob_;
  float radius_ = 0.0f;
  float dead_zone_ = 0.1f;
  float spring_seconds_ = 0.08f;  // time constant of the knob's return
  int pointer_ = -1;              // -1: not held
  Vec2 knob_offset_{0.0f};
};

class UiDragArea final : public Component {
 public:
  bool Held() const;
  // How far the holding pointer moved this frame, canvas pixels (y up).
  Vec2 Delta() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnDisable() override { pointer_ = -1; }

 private:
  int pointer_ = -1;
};

// Registers UiJoystick and UiDragArea with their scene-file names.
void RegisterUiControls(ComponentRegistry& registry);

}  // namespace platform
