#pragma once
// Routes pointer presses and releases to UI widgets.
//
// A press goes to the top-most element under the pointer that takes input: an object with an
// enabled raycast-target UiImage, a UiButton or a UiSlider. The handler is the nearest button
// or slider at or above that element; without one, the element's own components get the
// pointer hooks. A non-interactable button (or slider) is passed over as if absent, but a
// plain image without a handler still blocks what lies below it (a panel's backdrop).
// The release goes to the pressed handler; a click follows when the release lands on the same
// handler. Each pointer (mouse, every touch) is tracked on its own.
#include <unordered_map>

#include "platform/engine/ref.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

namespace platform {

class PointerRouter {
 public:
  // Who would take a press at this screen point.
  struct Target {
    SceneObject* object = nullptr;  // the handler's object; nullptr: nothing takes it
    UiButton* button = nullptr;
    UiSlider* slider = nullptr;
    const UiNode* node = nullptr;   // of the handler
    explicit operator bool() const { return object != nullptr; }
  };
  static Target HitTest(const UiFrame& frame, Vec2 screen_point);

  // Applies this frame's pointer changes in order, then hover for the mouse.
  void Route(const UiFrame& frame, const std::vector<PointerChange>& changes, const Input& input);
  // The handler that pointer id holds pressed, if any.
  SceneObject* PressedObject(int id) const;

 private:
  struct Press {
    Ref<SceneObject> object;
    Ref<UiButton> button;
    Ref<UiSlider> slider;
  };
  void Down(const UiFrame& frame, const PointerChange& change);
  void Drag(const UiFrame& frame, const PointerChange& change);
  void Up(const UiFrame& frame, const PointerChange& change);
  void Hover(const UiFrame& frame, const Input& input);

  std::unordered_map<int, Press> presses_;
  Ref<UiButton> hovered_;
};

// Sets a slider's value from a screen point across its rect (left end minValue).
void SetSliderFromPoint(UiSlider& slider, const UiFrame& frame, const UiNode& node, Vec2 screen_point);

}  // namespace platform
