/*
 * Hit-tests the laid-out UI and keeps one press per pointer id, from Down until Up or Cancel. Down
 * picks the target and remembers it, moves reach only a pressed slider, and the release goes to
 * the remembered target wherever the pointer is by then. Buttons get their own calls, sliders a
 * value, and other objects the pointer hooks of their live components. Hover runs last, on the
 * same frame, and tracks a single button for the mouse.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>

#include "platform/engine/scene_object.h"

namespace platform {
namespace {

bool IsRaycastTarget(const SceneObject& object) {
  if (auto* image = object.GetComponent<UiImage>(); image && image->Enabled() && image->raycastTarget) return true;
  if (auto* button = object.GetComponent<UiButton>(); button && button->Enabled()) return true;
  if (auto* slider = object.GetComponent<UiSlider>(); slider && slider->Enabled()) return true;
  return false;
}

bool SliderTakesInput(const UiSlider& s) { return s.interactable && s.IsActiveAndEnabled(); }

// Without a node there is no canvas to convert to, so the position stays in screen pixels.
PointerEvent EventAt(const UiFrame& frame, const UiNode* node, const PointerChange& change) {
  PointerEvent e;
  e.pointerId = change.id;
  e.position = node ? frame.ToCanvas(*node, change.position) : change.position;
  return e;
}

// Liveness is tested just before each hook, so a component that an earlier hook disabled is
// skipped. The hook is a plain function pointer: lambdas passed here cannot capture.
void ForEachLiveComponent(SceneObject& object, void (*hook)(Component&, const PointerEvent&), const PointerEvent& e) {
  for (auto* c : object.GetComponents<Component>())
    if (c->IsActiveAndEnabled()) hook(*c, e);
}

}  // namespace

PointerRouter::Target PointerRouter::HitTest(const UiFrame& frame, Vec2 screen_point) {
  // Walked backwards because later nodes lie on top of earlier ones.
  for (auto it = frame.nodes.rbegin(); it != frame.nodes.rend(); ++it) {
    const UiNode& node = *it;
    if (!IsRaycastTarget(*node.object) || !frame.Contains(node, screen_point)) continue;
    // The nearest button or slider at or above the element, up to its canvas.
    for (SceneObject* o = node.object; o; o = o->Parent()) {
      // The break below leaves only the climb through the parents; the outer loop then tries the
      // next node down.
      if (auto* button = o->GetComponent<UiButton>(); button && button->Enabled()) {
        if (!button->AcceptsInput()) break;  // passed over: look further down
        return Target{o, button, nullptr, frame.Find(*o)};
      }
      if (auto* slider = o->GetComponent<UiSlider>(); slider && slider->Enabled()) {
        if (!SliderTakesInput(*slider)) break;
        return Target{o, nullptr, slider, frame.Find(*o)};
      }
      if (o == &node.canvas->Object()) {
        // No handler: the element itself takes the hooks, and blocks what is below.
        return Target{node.object, nullptr, nullptr, &node};
      }
    }
  }
  return {};
}

void SetSliderFromPoint(UiSlider& slider, const UiFrame& frame, const UiNode& node, Vec2 screen_point) {
  const auto inverse = node.to_canvas.Inverse();
  // A transform without an inverse, such as one scaled to zero, leaves the value as it was.
  if (!inverse) return;
  const Vec2 local = inverse->Apply(frame.ToCanvas(node, screen_point));
  const float width = node.box.Size().x;
  // Clamped, so a drag past either end holds that end. With min.x -50, width 100 and local.x 25, t
  // is 0.75; a 0 to 10 slider gets 7.5.
  const float t = width > 0 ? std::clamp((local.x - node.box.min.x) / width, 0.0f, 1.0f) : 0.0f;
  slider.SetValue(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void PointerRouter::Down(const UiFrame& frame, const PointerChange& change) {
  const Target target = HitTest(frame, change.position);
  if (!target) return;
  // The refs are made before the hooks run, since a hook may destroy the target.
  Press press{target.object, target.button, target.slider};
  const PointerEvent e = EventAt(frame, target.node, change);
  if (target.button) {
    target.button->PointerDown(e);
  } else if (target.slider) {
    SetSliderFromPoint(*target.slider, frame, *target.node, change.position);
  } else {
    ForEachLiveComponent(*target.object, [](Component& c, const PointerEvent& ev) { c.OnPointerDown(ev); }, e);
  }
  presses_[change.id] = press;
}

void PointerRouter::Drag(const UiFrame& frame, const PointerChange& change) {
  auto it = presses_.find(change.id);
  if (it == presses_.end()) return;
  UiSlider* slider = it->second.slider.Get();
  // Checked on each move, so a slider that is disabled in mid-drag stops following. No hit test is
  // made: the drag goes on outside the rect.
  if (!slider || !SliderTakesInput(*slider)) return;
  if (const UiNode* node = frame.Find(slider->Object())) SetSliderFromPoint(*slider, frame, *node, change.position);
}

void PointerRouter::Up(const UiFrame& frame, const PointerChange& change) {
  auto it = presses_.find(change.id);
  if (it == presses_.end()) return;
  const Press press = it->second;
  // Erased before the hooks, so inside them PressedObject no longer reports this pointer; press is
  // a copy for that reason.
  presses_.erase(it);
  SceneObject* object = press.object.Get();
  if (!object) return;  // destroyed while held
  // Decided before the release hooks run, so what they change does not affect the click. A Cancel
  // never clicks, even over the same object.
  const bool clicked = change.kind == PointerChange::Kind::Up && HitTest(frame, change.position).object == object;
  const UiNode* node = frame.Find(*object);
  const PointerEvent e = EventAt(frame, node, change);
  if (UiButton* button = press.button.Get()) {
    button->PointerUp(e);
    if (clicked) button->Click(e);
  } else if (press.slider) {
    // A slider has no click.
  } else {
    ForEachLiveComponent(*object, [](Component& c, const PointerEvent& ev) { c.OnPointerUp(ev); }, e);
    if (clicked) ForEachLiveComponent(*object, [](Component& c, const PointerEvent& ev) { c.OnPointerClick(ev); }, e);
  }
}

void PointerRouter::Hover(const UiFrame& frame, const Input& input) {
  UiButton* now = nullptr;
  // With no screen size yet the mouse hovers nothing, and a button hovered before is let go below.
  if (input.ScreenSize().x > 0) now = HitTest(frame, input.MousePosition()).button;
  UiButton* before = hovered_.Get();
  if (before == now) return;
  if (before) before->SetHovered(false);
  if (now) now->SetHovered(true);
  hovered_ = now;
}

void PointerRouter::Route(const UiFrame& frame, const std::vector<PointerChange>& changes, const Input& input) {
  for (const PointerChange& change : changes) {
    switch (change.kind) {
      case PointerChange::Kind::Down: Down(frame, change); break;
      case PointerChange::Kind::Move: Drag(frame, change); break;
      case PointerChange::Kind::Up:
      case PointerChange::Kind::Cancel: Up(frame, change); break;
    }
  }
  // After the presses, so a button that a handler has just disabled is not hovered this frame.
  Hover(frame, input);
}

SceneObject* PointerRouter::PressedObject(int id) const {
  auto it = presses_.find(id);
  return it == presses_.end() ? nullptr : it->second.object.Get();
}

}  // namespace platform
