/*
 * Turns one pointer's horizontal travel into orbit steps for the chase camera. The first press
 * claims the drag and later pointers are ignored until it ends; pointer up, a lost pointer and
 * disabling all end it through LetGo, which also clears the camera's held flag so that the swing
 * can ease back.
 */
#include "platform/vehicle/chase_camera_drag.h"

#include "platform/engine/engine.h"
#include "platform/ui/input_system.h"
#include "platform/vehicle/chase_camera.h"

namespace platform {

void ChaseCameraDrag::OnPointerDown(const PointerEvent& event) {
  if (held_) return;
  held_ = true;
  pointer_ = event.pointerId;
  last_x_ = event.position.x;
  if (auto* chase = camera.Get()) chase->SetOrbitHeld(true);
}

void ChaseCameraDrag::OnPointerUp(const PointerEvent& event) {
  if (held_ && event.pointerId == pointer_) LetGo();
}

void ChaseCameraDrag::Update() {
  if (!held_) return;
  InputSystem& input_system = InputOf(GetEngine());
  const PointerState* pointer = input_system.GetInput().FindPointer(pointer_);
  const UiNode* node = input_system.LastUiFrame().Find(Object());
  // Without the pointer or this object's node in the last UI frame there is no canvas position to
  // measure, so the drag ends.
  if (!pointer || !node) {
    LetGo();
    return;
  }
  const float x = input_system.LastUiFrame().ToCanvas(*node, pointer->position).x;
  // Dragging to the right brings the camera round to the truck's left, as a hand turns a model.
  if (auto* chase = camera.Get()) chase->Orbit(-(x - last_x_) * radiansPerUnit);
  last_x_ = x;
}

void ChaseCameraDrag::OnDisable() {
  if (held_) LetGo();
}

void ChaseCameraDrag::LetGo() {
  held_ = false;
  if (auto* chase = camera.Get()) chase->SetOrbitHeld(false);
}

}  // namespace platform
