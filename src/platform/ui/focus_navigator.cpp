#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

constexpr Key kPressKeys[] = {Key::Enter, Key::Space};
constexpr float kStickFlick = 0.6f;  // of the stick's travel
constexpr float kRowTolerance = 40.0f;  // pixels: centres closer than this read as one row

bool UnderFocusOff(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (auto* off = o->GetComponent<KeyFocusOff>(); off && off->Enabled()) return true;
  return false;
}

bool ShiftHeld(const Input& input) { return input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift); }

// Top to bottom, then left to right.
bool ReadingOrder(const FocusNavigator::Candidate& a, const FocusNavigator::Candidate& b) {
  const float rows = std::round(a.centre.y / kRowTolerance) - std::round(b.centre.y / kRowTolerance);
  if (rows != 0.0f) return rows < 0.0f;
  return a.centre.x < b.centre.x;
}

}  // namespace

std::vector<FocusNavigator::Candidate> FocusNavigator::Candidates(const UiFrame& frame) {
  std::vector<Candidate> out;
  for (const UiNode& node : frame.nodes) {
    SceneObject& object = *node.object;
    auto* button = object.GetComponent<UiButton>();
    auto* slider = object.GetComponent<UiSlider>();
    if (button && !(button->Enabled() && button->AcceptsInput())) button = nullptr;
    if (slider && !(slider->Enabled() && slider->interactable && slider->IsActiveAndEnabled())) slider = nullptr;
    if (!button && !slider) continue;
    const Vec2 centre = frame.ToScreen(node, node.to_canvas.Apply(node.box.Center()));
    if (centre.x < 0 || centre.y < 0 || centre.x > frame.screen.x || centre.y > frame.screen.y) continue;
    // The parent walk first: it is cheap, and a drive's HUD keeps most buttons under KeyFocusOff.
    if (UnderFocusOff(object)) continue;
    if (PointerRouter::HitTest(frame, centre).object != &object) continue;  // covered, or passed over
    out.push_back({&object, button, slider, centre});
  }
  std::sort(out.begin(), out.end(), ReadingOrder);
  return out;
}

SceneObject* FocusNavigator::Focused() const {
  SceneObject* object = shown_ ? focused_.Get() : nullptr;
  return object && object->ActiveInHierarchy() ? object : nullptr;
}

bool FocusNavigator::Claimed(Key key) const {
  return suspended_ || suspended_this_frame_ || std::find(claimed_keys_.begin(), claimed_keys_.end(), key) != claimed_keys_.end();
}

bool FocusNavigator::Claimed(GamepadButton button) const {
  return suspended_ || suspended_this_frame_ || std::find(claimed_pad_.begin(), claimed_pad_.end(), button) != claimed_pad_.end();
}

void FocusNavigator::Focus(SceneObject& object) {
  focused_ = &object;
  shown_ = true;
}

FocusNavigator::Move FocusNavigator::ReadMove(const Input& input) {
  struct KeyMove {
    Key key;
    GamepadButton pad;
    Move move;
  };
  constexpr KeyMove kMoves[] = {{Key::UpArrow, GamepadButton::DPadUp, Move::Up},
                                {Key::DownArrow, GamepadButton::DPadDown, Move::Down},
                                {Key::LeftArrow, GamepadButton::DPadLeft, Move::Left},
                                {Key::RightArrow, GamepadButton::DPadRight, Move::Right}};
  Move move = Move::None;
  for (const KeyMove& m : kMoves) {
    if (input.GetKeyDown(m.key)) {
      claimed_keys_.push_back(m.key);
      move = m.move;
    }
    if (input.GetGamepadButtonDown(m.pad)) {
      claimed_pad_.push_back(m.pad);
      move = m.move;
    }
  }
  if (input.GetKeyDown(Key::Tab)) {
    claimed_keys_.push_back(Key::Tab);
    move = ShiftHeld(input) ? Move::Previous : Move::Next;
  }
  // The shoulders page through the widgets on a gamepad, as Tab does.
  for (auto [pad, way] : {std::pair{GamepadButton::RightShoulder, Move::Next}, std::pair{GamepadButton::LeftShoulder, Move::Previous}})
    if (input.GetGamepadButtonDown(pad)) {
      claimed_pad_.push_back(pad);
      move = way;
    }
  // A flick of the left stick past most of its travel counts as one step.
  const Vec2 stick(input.GetGamepadAxis(GamepadAxis::LeftX), input.GetGamepadAxis(GamepadAxis::LeftY));
  auto flicked = [&](float now, float before) { return std::abs(now) >= kStickFlick && std::abs(before) < kStickFlick; };
  if (flicked(stick.x, stick_.x)) move = stick.x > 0 ? Move::Right : Move::Left;
  if (flicked(stick.y, stick_.y)) move = stick.y > 0 ? Move::Down : Move::Up;  // stick up is negative
  stick_ = stick;
  return move;
}

void FocusNavigator::Step(const std::vector<Candidate>& candidates, Move move) {
  auto current = std::find_if(candidates.begin(), candidates.end(),
                              [&](const Candidate& c) { return c.object == focused_.Get(); });
  if (current == candidates.end()) {
    focused_ = candidates.front().object;  // the first in reading order
    return;
  }
  if (move == Move::Next || move == Move::Previous) {
    const auto n = static_cast<std::ptrdiff_t>(candidates.size());
    const auto i = current - candidates.begin();
    focused_ = candidates[static_cast<std::size_t>((i + (move == Move::Next ? 1 : n - 1)) % n)].object;
    return;
  }
  // A focused slider takes Left and Right itself.
  if (current->slider && (move == Move::Left || move == Move::Right)) {
    UiSlider& slider = *current->slider;
    const float range = slider.maxValue - slider.minValue;
    const float step = slider.wholeNumbers ? std::max(1.0f, std::round(range / 20.0f)) : range / 20.0f;
    slider.SetValue(slider.Value() + (move == Move::Right ? step : -step));
    return;
  }
  // The nearest widget that way: first within a quarter turn of it, else anywhere on that side,
  // keeping close to the line the key points along.
  const Vec2 way = move == Move::Up ? Vec2(0, -1) : move == Move::Down ? Vec2(0, 1) : move == Move::Left ? Vec2(-1, 0)
                                                                                                         : Vec2(1, 0);
  for (const bool within_cone : {true, false}) {
    const Candidate* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (const Candidate& c : candidates) {
      const Vec2 v = c.centre - current->centre;
      const float along = v.x * way.x + v.y * way.y;
      const float across = std::abs(v.x * way.y - v.y * way.x);
      if (c.object == current->object || along <= 1.0f || (within_cone && across > along)) continue;
      const float score = along + 2.0f * across;
      if (score < best_score) {
        best_score = score;
        best = &c;
      }
    }
    if (best) {
      focused_ = best->object;
      return;
    }
  }
}

void FocusNavigator::Press(const std::vector<Candidate>& candidates, const Input& input) {
  const bool pad_down = input.GetGamepadButtonDown(GamepadButton::South);
  bool key_down = false;
  for (Key k : kPressKeys) key_down |= input.GetKeyDown(k);
  if (UiButton* held = held_.Get()) {
    bool still = input.GetGamepadButton(GamepadButton::South);
    for (Key k : kPressKeys) still |= input.GetKey(k);
    for (Key k : kPressKeys) claimed_keys_.push_back(k);
    claimed_pad_.push_back(GamepadButton::South);
    if (still) return;
    held_ = nullptr;
    const bool on_focus = focused_.Get() == &held->Object();
    held->PointerUp();
    if (on_focus) held->Click();
    return;
  }
  if (!key_down && !pad_down) return;
  auto current = std::find_if(candidates.begin(), candidates.end(),
                              [&](const Candidate& c) { return c.object == focused_.Get(); });
  if (current == candidates.end() || !current->button) return;
  for (Key k : kPressKeys) claimed_keys_.push_back(k);
  claimed_pad_.push_back(GamepadButton::South);
  if (current->button->PointerDown()) held_ = current->button;
}

void FocusNavigator::Update(const UiFrame& frame, const Input& input) {
  claimed_keys_.clear();
  claimed_pad_.clear();
  // The key that ends a wait for a binding is the wait's, all through its frame.
  suspended_this_frame_ = suspended_;
  if (suspended_) return;
  for (const PointerChange& change : input.PointerChanges())
    if (change.kind == PointerChange::Kind::Down) shown_ = false;  // a hand on the screen: no focus drawn
  const std::vector<Candidate> candidates = Candidates(frame);
  const Move move = ReadMove(input);
  if (candidates.empty()) {
    // Nothing to focus (a drive): the keys are the game's.
    claimed_keys_.clear();
    claimed_pad_.clear();
    if (UiButton* held = held_.Get()) held->PointerUp();
    held_ = nullptr;
    focused_ = nullptr;  // what was focused is gone or covered
    return;
  }
  const bool valid = std::any_of(candidates.begin(), candidates.end(),
                                 [&](const Candidate& c) { return c.object == focused_.Get(); });
  if (move != Move::None) {
    // The first key only shows where the focus is.
    if (!shown_ || !valid) {
      shown_ = true;
      if (!valid) focused_ = candidates.front().object;
    } else {
      Step(candidates, move);
    }
  } else if (shown_ && !valid) {
    focused_ = candidates.front().object;  // its panel went away: the new one's first
  }
  if (shown_) Press(candidates, input);
}

void RegisterFocusComponents(ComponentRegistry& registry) { registry.Register<KeyFocusOff>("KeyFocusOff"); }

}  // namespace platform
