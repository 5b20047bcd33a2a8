/*
 * Places UI rectangles, delivers presses to buttons, keeps slider values in range and registers
 * the widget types. Canvases enter and leave the engine's list as they are enabled and disabled. A
 * rect's box is resolved from its ancestors on each request, with nothing cached, so edits to
 * anchors or parents show at once. Button and slider state changes before the matching actions
 * run, so handlers that read the widget see the new state.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/binding_button.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/key_shortcut.h"

namespace platform {

void UiCanvas::OnEnable() { UiCanvasList::Of(GetEngine()).Add(*this); }
void UiCanvas::OnDisable() { UiCanvasList::Of(GetEngine()).Remove(*this); }

// Creates the list on first use, so whichever canvas is enabled first needs no earlier setup.
UiCanvasList& UiCanvasList::Of(Engine& engine) {
  if (auto* list = engine.GetSystem<UiCanvasList>()) return *list;
  return engine.AddSystem(std::make_unique<UiCanvasList>());
}

// The list holds a canvas at most once, so adding it again changes nothing.
void UiCanvasList::Add(UiCanvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiCanvasList::Remove(UiCanvas& canvas) { std::erase(canvases_, &canvas); }

// Across a parent 0 to 1920 wide, anchors 0 and 1 with sizeDelta -40 give a width of 1880; with
// pivot 0.5 and no offset the pivot point is 960, so the box runs from 20 to 1900. With both
// anchors at 0.5 the span is zero and sizeDelta alone is the width.
UiRect::Box UiRect::Layout(const Box& parent) const {
  const Vec2 size = parent.Size();
  const Vec2 anchor_lo = parent.min + size * anchorMin;
  const Vec2 anchor_hi = parent.min + size * anchorMax;
  const Vec2 own_size = (anchor_hi - anchor_lo) + sizeDelta;
  // The pivot sits at the anchors' pivot-weighted point plus the anchored position.
  const Vec2 pivot_point = anchor_lo + (anchor_hi - anchor_lo) * pivot + anchoredPosition;
  Box box;
  box.min = pivot_point - own_size * pivot;
  box.max = box.min + own_size;
  return box;
}

// Ancestors with neither a rect nor a canvas are skipped. A rect ancestor resolves its own box
// first, so the recursion ends at the canvas, or at a 1920x1080 box when there is none.
UiRect::Box UiRect::CanvasBox() const {
  const SceneObject* parent = Object().Parent();
  while (parent && !parent->GetComponent<UiRect>() && !parent->GetComponent<UiCanvas>()) parent = parent->Parent();
  Box parent_box;
  if (!parent) {
    parent_box.max = Vec2(1920.0f, 1080.0f);
  } else if (auto* rect = parent->GetComponent<UiRect>()) {
    parent_box = rect->CanvasBox();
  } else {
    parent_box.max = parent->GetComponent<UiCanvas>()->Size();
  }
  return Layout(parent_box);
}

void UiImage::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

bool UiButton::AcceptsInput() const { return interactable && IsActiveAndEnabled(); }

bool UiButton::PointerDown(const PointerEvent& event) {
  if (!AcceptsInput()) return false;
  pressed_ = true;
  onPointerDown.Invoke(GetEngine());
  for (auto* c : Object().GetComponents<Component>())
    if (c->IsActiveAndEnabled()) c->OnPointerDown(event);
  return true;
}

bool UiButton::PointerUp(const PointerEvent& event) {
  if (!pressed_) return false;
  // Cleared before the enabled check, so a button disabled while held does not stay pressed.
  // Interactable is not asked: a press already begun still gets its release.
  pressed_ = false;
  if (!IsActiveAndEnabled()) return false;
  onPointerUp.Invoke(GetEngine());
  for (auto* c : Object().GetComponents<Component>())
    if (c->IsActiveAndEnabled()) c->OnPointerUp(event);
  return true;
}

bool UiButton::Click(const PointerEvent& event) {
  if (!AcceptsInput()) return false;
  // The button's own actions run before the components' handlers. Pressed state plays no part
  // here; the caller decides what counts as a click.
  onClick.Invoke(GetEngine());
  for (auto* c : Object().GetComponents<Component>())
    if (c->IsActiveAndEnabled()) c->OnPointerClick(event);
  return true;
}

float UiSlider::Clamp(float value) const {
  // The limits may be given in reverse, but std::clamp needs them in order.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void UiSlider::SetValue(float value) {
  const float clamped = Clamp(value);
  // Compared after clamping: at 1 in a 0 to 1 range, setting 5 runs no actions.
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Invoke(GetEngine(), value_);
}

void UiSlider::SetValueWithoutNotify(float value) { value_ = Clamp(value); }

float UiSlider::NormalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: from 10 to 0, a value of 2.5 gives
  // 0.75.
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void RegisterUiWidgets(ComponentRegistry& registry) {
  registry.Register<UiCanvas>("UiCanvas")
      .Field("referenceResolution", &UiCanvas::referenceResolution)
      .Field("sortOrder", &UiCanvas::sortOrder);
  registry.Register<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta);
  registry.Register<UiImage>("UiImage")
      .Field("color", &UiImage::color)
      .Field("sprite", &UiImage::sprite)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("raycastTarget", &UiImage::raycastTarget);
  registry.Register<UiText>("UiText")
      .Field("text", &UiText::text)
      .Field("fontSize", &UiText::fontSize)
      .Field("color", &UiText::color)
      .Field("align", &UiText::align);
  registry.Register<UiButton>("UiButton")
      .Field("interactable", &UiButton::interactable)
      .Field("onClick", &UiButton::onClick)
      .Field("onPointerDown", &UiButton::onPointerDown)
      .Field("onPointerUp", &UiButton::onPointerUp)
      .Field("normalColor", &UiButton::normalColor)
      .Field("pressedColor", &UiButton::pressedColor)
      .Field("hoverColor", &UiButton::hoverColor)
      .Field("disabledColor", &UiButton::disabledColor);
  // The value field is private, which is why this function is a friend of UiSlider.
  registry.Register<UiSlider>("UiSlider")
      .Field("minValue", &UiSlider::minValue)
      .Field("maxValue", &UiSlider::maxValue)
      .Field("wholeNumbers", &UiSlider::wholeNumbers)
      .Field("interactable", &UiSlider::interactable)
      .Field("value", &UiSlider::value_)
      .Field("onValueChanged", &UiSlider::onValueChanged);
  RegisterKeyShortcut(registry);
  RegisterFocusComponents(registry);
  RegisterBindingComponents(registry);
  RegisterUiControls(registry);
}

}  // namespace platform
