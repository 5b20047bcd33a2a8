#pragma once
// Input: what the player does this frame — keys, pointers (mouse and touches), gamepads and
// the device's tilt — as the game and the vehicle code read it.
//
// Events are queued (by the window's event pump, by scripts and by tests) and applied together
// at the start of the next frame, so "pressed this frame" holds for exactly one frame and a
// press and release inside one frame still counts as a press. Pointer positions are screen
// pixels with the origin at the top left; the mouse's left button is pointer 0, touches are
// pointers 1 and up.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/math.h"

namespace platform {

class ActionMap;

enum class Key : std::uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen, Insert, Delete, Home, End, PageUp, PageDown,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, Backquote,
  Count
};

// "A", "Num1", "Space", "LeftArrow", ... ; case-insensitive on the way in.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

enum class GamepadButton : std::uint8_t {
  South, East, West, North,  // A, B, X, Y on the common layout
  Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// "South", "Start", "DPadUp", ... ; "A", "B", "X", "Y" name the face buttons too. Case-insensitive.
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

// The id of the mouse pointer; touches get ids from 1.
constexpr int kMousePointer = 0;

// One change of a pointer, as it was applied this frame (the UI routes these).
struct PointerChange {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind;
  int id;
  Vec2 position;  // screen pixels, top left origin
};

struct PointerState {
  int id = 0;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // moved this frame
  bool pressed_this_frame = false;
};

class Input {
 public:
  // ---- reading ------------------------------------------------------------------------
  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
  bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
  bool AnyKeyDown() const;

  // "Horizontal", "Vertical" (the walking actions' keys, smoothed like a hand on a key, and
  // their controller bindings: arrows / WASD and the left stick unless rebound), "Mouse X", "Mouse Y" (pointer movement this frame, 0.1 per pixel), "Mouse
  // ScrollWheel". An unknown name reads 0.
  float GetAxis(std::string_view name) const;
  // The same without smoothing: -1, 0 or 1 for keys.
  float GetAxisRaw(std::string_view name) const;

  // The mouse's left button or any touch is down.
  bool PrimaryPointerHeld() const;
  bool PrimaryPointerPressed() const;   // went down this frame
  bool PrimaryPointerReleased() const;  // went up this frame
  // The mouse position (also while no button is held), screen pixels.
  Vec2 MousePosition() const { return mouse_position_; }
  // Pointers that are down now: the held mouse (id 0) and every touch.
  const std::vector<PointerState>& Pointers() const { return pointers_; }
  const PointerState* FindPointer(int id) const;

  bool GamepadConnected() const { return gamepads_ > 0; }
  int GamepadCount() const { return gamepads_; }
  bool GetGamepadButton(GamepadButton b) const { return pad_buttons_[static_cast<std::size_t>(b)].held; }
  bool GetGamepadButtonDown(GamepadButton b) const { return pad_buttons_[static_cast<std::size_t>(b)].down; }
  // Sticks -1..1 (up is negative Y, as on the pad), triggers 0..1.
  float GetGamepadAxis(GamepadAxis a) const { return pad_axes_[static_cast<std::size_t>(a)]; }

  // Raw axes of joysticks that are not gamepads (wheels, pedals), -1..1; 0 when none moved.
  static constexpr int kJoystickAxes = 8;
  float GetJoystickAxis(int axis) const {
    return axis >= 0 && axis < kJoystickAxes ? joy_axes_[static_cast<std::size_t>(axis)] : 0.0f;
  }

  // Device tilt: acceleration in m/s^2 when the device has a motion sensor.
  bool HasAccelerometer() const { return has_accelerometer_; }
  Vec3 Acceleration() const { return acceleration_; }

  Vec2 ScreenSize() const { return screen_size_; }

  // ---- feeding: queued until the next frame --------------------------------------------
  void PushKey(Key key, bool down);
  void PushPointerDown(int id, Vec2 position);
  void PushPointerMove(int id, Vec2 position);
  void PushPointerUp(int id, Vec2 position);
  // The pointer is gone without a release (touch cancelled, focus lost): no click follows.
  void PushPointerCancel(int id);
  // The mouse moved (with or without a button held).
  void PushMouseMove(Vec2 position, Vec2 delta);
  void PushMouseWheel(float amount);
  void PushGamepadButton(GamepadButton button, bool down);
  void PushGamepadAxis(GamepadAxis axis, float value);
  void PushGamepadCount(int count);
  void PushJoystickAxis(int axis, float value);
  // Lets go of every key, button and pointer, as when the window loses focus.
  void PushReleaseAll();
  void SetAccelerometer(bool present, Vec3 acceleration = Vec3(0.0f));
  void SetScreenSize(Vec2 size) { screen_size_ = size; }
  // The player's bindings for the walking axes; without them the default keys and stick.
  void SetActions(const ActionMap* actions) { actions_ = actions; }

  // ---- the events, as they are queued and applied ----------------------------------------
  struct KeyEvent { Key key; bool down; };
  struct PadButtonEvent { GamepadButton button; bool down; };
  struct PadAxisEvent { GamepadAxis axis; float value; };
  struct PadCountEvent { int count; };
  struct JoyAxisEvent { int axis; float value; };
  struct MouseMoveEvent { Vec2 position, delta; };
  struct WheelEvent { float amount; };
  struct ReleaseAllEvent {};
  using Event = std::variant<KeyEvent, PointerChange, PadButtonEvent, PadAxisEvent, PadCountEvent, JoyAxisEvent,
                             MouseMoveEvent, WheelEvent, ReleaseAllEvent>;
  void Push(const Event& event) { queue_.push_back(event); }
  // What this frame applied, in order: a recorder writes these down.
  const std::vector<Event>& AppliedEvents() const { return applied_; }

  // ---- the frame (InputSystem calls these) ----------------------------------------------
  // Clears this-frame flags and applies the queue; dt smooths the axes.
  void ApplyFrame(float dt);
  const std::vector<PointerChange>& PointerChanges() const { return changes_; }

 private:
  struct Button {
    bool held = false, down = false, up = false;
    void Set(bool pressed);
    void ClearEdges() { down = up = false; }
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  void Apply(const Event& event);
  void ApplyPointer(const PointerChange& change);
  float KeyAxis(Key negative_a, Key negative_b, Key positive_a, Key positive_b) const;

  std::vector<Event> queue_;
  std::vector<Event> applied_;
  std::array<Button, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<Button, static_cast<std::size_t>(GamepadButton::Count)> pad_buttons_{};
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> pad_axes_{};
  std::array<float, kJoystickAxes> joy_axes_{};
  int gamepads_ = 0;
  std::vector<PointerState> pointers_;
  std::vector<PointerChange> changes_;
  bool primary_pressed_ = false, primary_released_ = false;
  Vec2 mouse_position_{0.0f};
  Vec2 mouse_delta_{0.0f};
  float wheel_ = 0.0f;
  float horizontal_ = 0.0f, vertical_ = 0.0f;  // smoothed key axes
  bool has_accelerometer_ = false;
  Vec3 acceleration_{0.0f};
  Vec2 screen_size_{1920.0f, 1080.0f};
  const ActionMap* actions_ = nullptr;  // owned by the input system
  float WalkKeys(bool vertical) const;
  float WalkStick(bool vertical) const;
};

}  // namespace platform
