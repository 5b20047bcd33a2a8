/*
 * Keeps a list of fingers and turns taps, holds, drags and slider moves into pointer events for
 * the input system. A touch starts by finding the control in the last UI frame and hit-testing the
 * point, and only then does a finger go down under a free id. A lifted finger stays in the list
 * until the next BeginFrame, which keeps its id from being used again too soon. Each control has
 * at most one finger that is not lifting, and repeated calls reuse it.
 */
#include "autoplay/hud_hands.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/pointer_router.h"

namespace {

using platform::SceneObject;
using platform::Vec2;

constexpr int kFirstTouch = 1;  // the mouse is pointer 0; fingers are touches

// The handler a press on this object would reach: the object itself or its nearest button or
// slider above it, as the router sees it.
bool SameHandler(const SceneObject& control, const SceneObject* hit) {
  // The walk goes upwards from the control only, so a hit on one of its own children does not
  // count as the control.
  for (const SceneObject* o = &control; o; o = o->Parent())
    if (o == hit) return true;
  return false;
}

}  // namespace

HudHands::~HudHands() = default;

const platform::UiFrame& HudHands::Frame() const { return platform::InputOf(engine_).LastUiFrame(); }

// The screen point is left alone when the control is not laid out, but is already written when the
// result is false for being off screen or covered.
bool HudHands::Reachable(SceneObject& control, Vec2& screen, std::string* why) const {
  const platform::UiFrame& frame = Frame();
  const platform::UiNode* node = frame.Find(control);
  if (!node || !control.ActiveInHierarchy()) {
    if (why) *why = control.Path() + " is not on screen";
    return false;
  }
  screen = frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center()));
  if (screen.x < 0.0f || screen.y < 0.0f || screen.x > frame.screen.x || screen.y > frame.screen.y) {
    if (why) *why = control.Path() + " is off the screen";
    return false;
  }
  return Touchable(control, screen, why);
}

// Tests the very point the finger will land on, because SetSlider and Drag do not touch at the
// centre that Reachable checks.
bool HudHands::Touchable(SceneObject& control, Vec2 screen, std::string* why) const {
  const auto target = platform::PointerRouter::HitTest(Frame(), screen);
  if (target && SameHandler(control, target.object)) return true;
  if (why) *why = control.Path() + (target ? " is covered by " + target.object->Path() : " takes no touch");
  return false;
}

// Lifting fingers are passed over, so a control let go this frame can be pressed again at once
// with a new finger.
HudHands::Finger* HudHands::FingerOn(const SceneObject& control) {
  for (auto& f : fingers_)
    if (!f.lifting && f.control.Get() == &control) return &f;
  return nullptr;
}

bool HudHands::Holding(const SceneObject& control) const {
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [&](const Finger& f) { return !f.lifting && f.control.Get() == &control; });
}

// Takes the lowest free id: with 1 and 3 in use it gives 2. The returned reference points into the
// vector and holds only until a finger is next added or erased.
HudHands::Finger& HudHands::NewFinger(SceneObject& control, Vec2 at) {
  int id = kFirstTouch;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back(Finger{id, platform::Ref<SceneObject>(&control), at, false, false});
  platform::InputOf(engine_).GetInput().PushPointerDown(id, at);
  return fingers_.back();
}

// The up event goes out at the finger's last position, so code that moves a finger must keep its
// at current.
void HudHands::Lift(Finger& finger) {
  if (finger.lifting) return;
  platform::InputOf(engine_).GetInput().PushPointerUp(finger.id, finger.at);
  finger.lifting = true;
}

void HudHands::BeginFrame() {
  // Ids lifted last frame are free now; taps made last frame are lifted now.
  std::erase_if(fingers_, [](const Finger& f) { return f.lifting; });
  // This has to follow the erase. The other way round, a tap would be lifted and dropped in one
  // go, and its id could go down again in the same frame as its up event.
  for (auto& f : fingers_)
    if (f.tap) Lift(f);
}

bool HudHands::Tap(SceneObject& control, std::string* why) {
  if (FingerOn(control)) return true;  // already going down
  Vec2 at;
  if (!Reachable(control, at, why)) return false;
  NewFinger(control, at).tap = true;
  return true;
}

// Reach is checked only when the finger goes down; one already there stays down even if something
// later covers the control.
bool HudHands::Hold(SceneObject& control, bool held, std::string* why) {
  Finger* finger = FingerOn(control);
  if (!held) {
    if (finger) Lift(*finger);
    return true;
  }
  if (finger) return true;
  Vec2 at;
  if (!Reachable(control, at, why)) return false;
  NewFinger(control, at);
  return true;
}

bool HudHands::SetSlider(SceneObject& slider, float value, std::string* why) {
  // A finger still on the slider means success without a new touch, even if this value differs
  // from the one it was set for.
  if (FingerOn(slider)) return true;
  const platform::UiFrame& frame = Frame();
  const platform::UiNode* node = frame.Find(slider);
  auto* widget = slider.GetComponent<platform::UiSlider>();
  if (!node || !widget || !slider.ActiveInHierarchy()) {
    if (why) *why = slider.Path() + " is not on screen";
    return false;
  }
  const float span = widget->maxValue - widget->minValue;
  const float t = span != 0.0f ? std::clamp((value - widget->minValue) / span, 0.0f, 1.0f) : 0.0f;
  auto point = [&](float along) {
    const float x = node->box.min.x + node->box.Size().x * along;
    return frame.ToScreen(*node, node->to_canvas.Apply(Vec2(x, node->box.Center().y)));
  };
  // Down a little inside, then drawn to the value; an end is overshot, as a thumb pushes a
  // lever against its stop.
  const Vec2 at = point(std::clamp(t, 0.1f, 0.9f));
  if (!Touchable(slider, at, why)) return false;
  Finger& finger = NewFinger(slider, at);
  finger.tap = true;
  // On a slider 200 wide, the minimum goes down at 20 and is drawn to -20, while the middle goes
  // down and stays at 100. The end point is not hit-tested, and storing it makes the lift happen
  // there.
  finger.at = point(t <= 0.0f ? -0.1f : t >= 1.0f ? 1.1f : t);
  platform::InputOf(engine_).GetInput().PushPointerMove(finger.id, finger.at);
  return true;
}

bool HudHands::Drag(SceneObject& control, Vec2 offset, bool held, std::string* why) {
  Finger* finger = FingerOn(control);
  if (!held) {
    if (finger) Lift(*finger);
    return true;
  }
  const platform::UiFrame& frame = Frame();
  const platform::UiNode* node = frame.Find(control);
  if (!node || !control.ActiveInHierarchy()) {
    // A control that vanishes in mid-drag loses its finger, so none is left pressing where it used
    // to be.
    if (finger) Lift(*finger);
    if (why) *why = control.Path() + " is not on screen";
    return false;
  }
  const Vec2 to = frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center()) + offset);
  if (!finger) {
    if (!Touchable(control, to, why)) return false;
    NewFinger(control, to);
    return true;
  }
  // Once down, the finger follows the offset without a further hit test and may leave the control;
  // an unchanged point sends no event.
  if (to != finger->at) {
    finger->at = to;
    platform::InputOf(engine_).GetInput().PushPointerMove(finger->id, to);
  }
  return true;
}

// The entries stay until the next BeginFrame, so their ids are not free yet.
void HudHands::LetGo() {
  for (auto& f : fingers_) Lift(f);
}
