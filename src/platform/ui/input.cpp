/*
 * Collects input events in a queue and turns them, once a frame, into the state that the game
 * reads. The Push methods only append; ApplyFrame clears last frame's edges and deltas, applies
 * the queue in order and then eases the walking axes from the new key state. Readings therefore
 * stay fixed between two ApplyFrame calls, except for tilt, screen size and the action bindings,
 * which are set directly. Walking axes combine keys and stick, through the ActionMap when one is
 * set and through default keys otherwise.
 */
#include "platform/ui/input.h"

#include "platform/ui/action_map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace platform {
namespace {

// Indexed by the value of Key, so the order must follow the enum; a name left out would shift the
// ones after it.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt",
    "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
    "F9", "F10", "F11", "F12", "PrintScreen", "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "Minus",
    "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma", "Period", "Slash", "Backslash", "Backquote"};

constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadButtonNames = {
    "South", "East", "West", "North", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Key axes ease like a hand on a stick: towards the target at 3 units a second, and to 0 at
// once when the direction reverses, so a quick left-right tap does not linger.
constexpr float kAxisSpeed = 3.0f;
// The step is capped at the target, so a long frame lands on it without overshooting. From 0
// towards 1 with dt 0.1 gives 0.3; from 1 towards -1 it restarts at 0 and gives -0.3.
float Smooth(float current, float target, float dt) {
  if (target != 0.0f && current != 0.0f && (target > 0) != (current > 0)) current = 0.0f;
  const float step = kAxisSpeed * dt;
  if (current < target) return std::min(current + step, target);
  return std::max(current - step, target);
}

constexpr float kStickDeadZone = 0.2f;
// Rescales what is left beyond the dead zone, so the value grows from 0 without a jump and still
// reaches 1: 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
float DeadZone(float v) {
  const float a = std::abs(v);
  if (a < kStickDeadZone) return 0.0f;
  return std::copysign((a - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}
// Picks the input pushed further instead of adding them, so keys and stick together stay within
// the range of one. A tie goes to the first argument.
float Stronger(float a, float b) { return std::abs(a) >= std::abs(b) ? a : b; }

constexpr float kMouseAxisPerPixel = 0.1f;

}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "Unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Starts at 1 so that the text "Unknown" gives no key instead of Key::Unknown.
  for (std::size_t i = 1; i < kKeyNames.size(); ++i)
    if (EqualNoCase(kKeyNames[i], name)) return static_cast<Key>(i);
  // Digits and the common short names people type in scripts.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<Key>(static_cast<int>(Key::Num0) + (name[0] - '0'));
  if (EqualNoCase(name, "Up")) return Key::UpArrow;
  if (EqualNoCase(name, "Down")) return Key::DownArrow;
  if (EqualNoCase(name, "Left")) return Key::LeftArrow;
  if (EqualNoCase(name, "Right")) return Key::RightArrow;
  if (EqualNoCase(name, "Esc")) return Key::Escape;
  if (EqualNoCase(name, "Return")) return Key::Enter;
  return std::nullopt;
}

std::string_view GamepadButtonName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kPadButtonNames.size() ? kPadButtonNames[i] : "Unknown";
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kPadButtonNames.size(); ++i)
    if (EqualNoCase(kPadButtonNames[i], name)) return static_cast<GamepadButton>(i);
  // Tried after the positional names; the letters name places on the pad, so "x" gives West.
  constexpr std::pair<std::string_view, GamepadButton> kFaces[] = {
      {"A", GamepadButton::South}, {"B", GamepadButton::East}, {"X", GamepadButton::West}, {"Y", GamepadButton::North}};
  for (const auto& [face, button] : kFaces)
    if (EqualNoCase(face, name)) return button;
  return std::nullopt;
}

// An edge is set only when the held state changes, so a key repeat raises no second down. A press
// and release in one frame leave held false with both down and up true, until ClearEdges.
void Input::Button::Set(bool pressed) {
  if (pressed && !held) down = true;
  if (!pressed && held) up = true;
  held = pressed;
}

bool Input::AnyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const Button& b) { return b.down; });
}

// Two keys for the same direction count once, and opposite directions cancel to 0.
float Input::KeyAxis(Key negative_a, Key negative_b, Key positive_a, Key positive_b) const {
  float v = 0.0f;
  if (GetKey(negative_a) || GetKey(negative_b)) v -= 1.0f;
  if (GetKey(positive_a) || GetKey(positive_b)) v += 1.0f;
  return v;
}

float Input::WalkKeys(bool vertical) const {
  if (!actions_)
    return vertical ? KeyAxis(Key::S, Key::DownArrow, Key::W, Key::UpArrow)
                    : KeyAxis(Key::A, Key::LeftArrow, Key::D, Key::RightArrow);
  const Action negative = vertical ? Action::WalkBack : Action::WalkLeft;
  const Action positive = vertical ? Action::WalkForward : Action::WalkRight;
  return (actions_->KeyHeld(*this, positive) ? 1.0f : 0.0f) - (actions_->KeyHeld(*this, negative) ? 1.0f : 0.0f);
}

float Input::WalkStick(bool vertical) const {
  // The pad reports up as negative Y, so the vertical axis is negated to make forward positive.
  if (!actions_) return vertical ? -DeadZone(GetGamepadAxis(GamepadAxis::LeftY)) : DeadZone(GetGamepadAxis(GamepadAxis::LeftX));
  const Action negative = vertical ? Action::WalkBack : Action::WalkLeft;
  const Action positive = vertical ? Action::WalkForward : Action::WalkRight;
  // Each direction is its own action, so the axis is the difference of the two; the dead zone
  // above applies only to the path without bindings.
  return actions_->ControllerValue(*this, positive) - actions_->ControllerValue(*this, negative);
}

float Input::GetAxisRaw(std::string_view name) const {
  if (name == "Horizontal") return Stronger(WalkKeys(false), WalkStick(false));
  if (name == "Vertical") return Stronger(WalkKeys(true), WalkStick(true));
  if (name == "Mouse X" || name == "Mouse Y") {
    Vec2 delta = mouse_delta_;
    // With the mouse still, the touch that has been down longest supplies the movement, as
    // pointers_ keeps the order of pressing. Only one touch is read, so two fingers do not add up.
    if (delta == Vec2(0.0f))
      for (const PointerState& p : pointers_)
        if (p.id != kMousePointer) {
          delta = p.delta;
          break;
        }
    // Screen y grows downwards; the axis, like a stick, is positive upwards.
    return name == "Mouse X" ? delta.x * kMouseAxisPerPixel : -delta.y * kMouseAxisPerPixel;
  }
  if (name == "Mouse ScrollWheel") return wheel_;
  return 0.0f;
}

float Input::GetAxis(std::string_view name) const {
  // Only the key part is eased; the stick is analogue already and passes through at once.
  if (name == "Horizontal") return Stronger(horizontal_, WalkStick(false));
  if (name == "Vertical") return Stronger(vertical_, WalkStick(true));
  return GetAxisRaw(name);
}

bool Input::PrimaryPointerHeld() const { return !pointers_.empty(); }
bool Input::PrimaryPointerPressed() const { return primary_pressed_; }
bool Input::PrimaryPointerReleased() const { return primary_released_; }

// The result points into pointers_, so it must not be kept past the next ApplyFrame, which may add
// or erase entries.
const PointerState* Input::FindPointer(int id) const {
  for (const PointerState& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void Input::PushKey(Key key, bool down) {
  // The key becomes an array index in Apply, and Count would lie one past the end.
  if (key != Key::Unknown && key != Key::Count) queue_.push_back(KeyEvent{key, down});
}
void Input::PushPointerDown(int id, Vec2 position) { queue_.push_back(PointerChange{PointerChange::Kind::Down, id, position}); }
void Input::PushPointerMove(int id, Vec2 position) { queue_.push_back(PointerChange{PointerChange::Kind::Move, id, position}); }
void Input::PushPointerUp(int id, Vec2 position) { queue_.push_back(PointerChange{PointerChange::Kind::Up, id, position}); }
void Input::PushPointerCancel(int id) { queue_.push_back(PointerChange{PointerChange::Kind::Cancel, id, Vec2(0.0f)}); }
void Input::PushMouseMove(Vec2 position, Vec2 delta) { queue_.push_back(MouseMoveEvent{position, delta}); }
void Input::PushMouseWheel(float amount) { queue_.push_back(WheelEvent{amount}); }
void Input::PushGamepadButton(GamepadButton button, bool down) { queue_.push_back(PadButtonEvent{button, down}); }
void Input::PushGamepadAxis(GamepadAxis axis, float value) { queue_.push_back(PadAxisEvent{axis, value}); }
void Input::PushGamepadCount(int count) { queue_.push_back(PadCountEvent{count}); }
void Input::PushJoystickAxis(int axis, float value) {
  // The range is checked here because Apply uses the axis directly as an index.
  if (axis >= 0 && axis < kJoystickAxes) queue_.push_back(JoyAxisEvent{axis, std::clamp(value, -1.0f, 1.0f)});
}
void Input::PushReleaseAll() { queue_.push_back(ReleaseAllEvent{}); }

// Takes effect at once instead of going through the queue. Without a sensor the acceleration is
// held at 0, whatever was passed in.
void Input::SetAccelerometer(bool present, Vec3 acceleration) {
  has_accelerometer_ = present;
  acceleration_ = present ? acceleration : Vec3(0.0f);
}

// Only changes that took effect reach changes_: a move or release of a pointer that is not down is
// dropped. The primary flags treat all pointers as one, pressed when the first goes down and
// released when the last is gone, so a second finger raises neither.
void Input::ApplyPointer(const PointerChange& change) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == change.id; });
  switch (change.kind) {
    case PointerChange::Kind::Down:
      if (it != pointers_.end()) return;  // already down: a repeated press changes nothing
      if (pointers_.empty()) primary_pressed_ = true;
      pointers_.push_back(PointerState{change.id, change.position, Vec2(0.0f), true});
      break;
    case PointerChange::Kind::Move:
      if (it == pointers_.end()) return;
      // Summed, since several moves can arrive in one frame: x from 100 to 110 to 125 gives a
      // delta of 25.
      it->delta += change.position - it->position;
      it->position = change.position;
      break;
    case PointerChange::Kind::Up:
    case PointerChange::Kind::Cancel: {
      if (it == pointers_.end()) return;
      PointerChange applied = change;
      // A cancel is pushed without a real position, so it reports the pointer's last one. It has
      // to be read before the erase below invalidates the iterator.
      if (change.kind == PointerChange::Kind::Cancel) applied.position = it->position;
      pointers_.erase(it);
      if (pointers_.empty()) primary_released_ = true;
      changes_.push_back(applied);
      return;
    }
  }
  changes_.push_back(change);
}

void Input::Apply(const Event& event) {
  if (auto* e = std::get_if<KeyEvent>(&event)) {
    keys_[Index(e->key)].Set(e->down);
  } else if (auto* p = std::get_if<PointerChange>(&event)) {
    ApplyPointer(*p);
  } else if (auto* b = std::get_if<PadButtonEvent>(&event)) {
    pad_buttons_[static_cast<std::size_t>(b->button)].Set(b->down);
  } else if (auto* a = std::get_if<PadAxisEvent>(&event)) {
    pad_axes_[static_cast<std::size_t>(a->axis)] = std::clamp(a->value, -1.0f, 1.0f);
  } else if (auto* c = std::get_if<PadCountEvent>(&event)) {
    gamepads_ = std::max(c->count, 0);
    if (gamepads_ == 0) {
      // A pad that is gone sends no more releases, so its held buttons are let go here, with the
      // usual up edge.
      for (auto& button : pad_buttons_) button.Set(false);
      pad_axes_.fill(0.0f);
    }
  } else if (auto* j = std::get_if<JoyAxisEvent>(&event)) {
    joy_axes_[static_cast<std::size_t>(j->axis)] = j->value;
  } else if (auto* m = std::get_if<MouseMoveEvent>(&event)) {
    mouse_position_ = m->position;
    // Movement and wheel add up over the frame, while the position keeps just the latest value.
    mouse_delta_ += m->delta;
  } else if (auto* w = std::get_if<WheelEvent>(&event)) {
    wheel_ += w->amount;
  } else if (std::holds_alternative<ReleaseAllEvent>(event)) {
    for (auto& key : keys_) key.Set(false);
    for (auto& button : pad_buttons_) button.Set(false);
    pad_axes_.fill(0.0f);
    // The ids are copied first because ApplyPointer erases from pointers_, which would break a
    // loop running over it.
    std::vector<int> ids;
    for (const PointerState& p : pointers_) ids.push_back(p.id);
    for (int id : ids) ApplyPointer(PointerChange{PointerChange::Kind::Cancel, id, Vec2(0.0f)});
  }
}

void Input::ApplyFrame(float dt) {
  // Edges and deltas must be cleared before the queue is applied, or this frame's presses would be
  // wiped before anyone reads them. Held states and pointer positions carry over.
  for (auto& key : keys_) key.ClearEdges();
  for (auto& button : pad_buttons_) button.ClearEdges();
  for (PointerState& p : pointers_) {
    p.delta = Vec2(0.0f);
    p.pressed_this_frame = false;
  }
  changes_.clear();
  primary_pressed_ = primary_released_ = false;
  mouse_delta_ = Vec2(0.0f);
  wheel_ = 0.0f;

  applied_.clear();
  // After the swap the queue is empty and applied_ holds this frame's events for AppliedEvents
  // until the next call. The two vectors trade buffers, so their capacity is reused.
  applied_.swap(queue_);
  for (const Event& e : applied_) Apply(e);

  // Comes after the events so that a key pressed this frame already moves the axis. dt is in
  // seconds, to match kAxisSpeed.
  horizontal_ = Smooth(horizontal_, WalkKeys(false), dt);
  vertical_ = Smooth(vertical_, WalkKeys(true), dt);
}

}  // namespace platform
