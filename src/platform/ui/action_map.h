#pragma once
// The player's controls: each driving, cab and walking action has two keys and one controller
// binding (a gamepad button, a gamepad axis half, or a joystick axis of a wheel or pedals,
// half or whole travel), read through a dead zone. The vehicle and the walker read actions,
// never raw keys, so a rebinding drives the truck at once. Saved as controls.json beside the
// saved game; a damaged file is said and the defaults play.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/input.h"

namespace platform {

class LogSink;

enum class Action : std::uint8_t {
  Accelerate, Brake, SteerLeft, SteerRight, Handbrake,
  WalkForward, WalkBack, WalkLeft, WalkRight,
  // The cab's buttons: held (the horn) or pressed once (lights, camera, indicators).
  Horn, Lights, Camera, IndicatorLeft, IndicatorRight,
  Count
};
constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

std::string_view ActionName(Action action);  // "Accelerate", ...
std::optional<Action> ActionFromName(std::string_view name);

// Scene files name actions as ActionName does.
template <class E>
struct EnumNames;
template <>
struct EnumNames<Action> {
  static constexpr std::array<std::string_view, kActionCount> names{
      "Accelerate", "Brake", "SteerLeft", "SteerRight", "Handbrake", "WalkForward", "WalkBack", "WalkLeft", "WalkRight",
      "Horn", "Lights", "Camera", "IndicatorLeft", "IndicatorRight"};
};

struct InputBinding {
  enum class Kind : std::uint8_t { None, Key, PadButton, PadAxis, JoyAxis };
  Kind kind = Kind::None;
  Key key = Key::Unknown;
  GamepadButton button = GamepadButton::South;
  GamepadAxis axis = GamepadAxis::LeftX;
  int joy_axis = 0;
  int sign = 1;             // the half of an axis that counts: 1 or -1
  bool full_range = false;  // a pedal resting at one end: its whole travel counts, from -sign to sign

  static InputBinding OfKey(Key k);
  static InputBinding OfButton(GamepadButton b);
  static InputBinding OfAxis(GamepadAxis a, int sign);
  static InputBinding OfJoyAxis(int axis, int sign, bool full_range = false);

  // "W", "Pad A", "Pad LeftX+", "Joy 2-", "Joy 1 full+", "" for none; Parse reads them back.
  std::string Name() const;
  static std::optional<InputBinding> Parse(std::string_view text);
  bool operator==(const InputBinding&) const = default;
};

struct ActionBindings {
  std::array<InputBinding, 2> keys;
  InputBinding controller;
};

class ActionMap {
 public:
  ActionMap() { Reset(); }
  void Reset();  // the defaults: WASD and the arrows, space, H L C Q E; triggers, left stick and face buttons

  const ActionBindings& Get(Action a) const { return bindings_[static_cast<std::size_t>(a)]; }
  // A captured key replaces both keys of the action; a controller binding replaces its one.
  void SetKey(Action a, Key key);
  void SetController(Action a, const InputBinding& binding);

  bool KeyHeld(const Input& input, Action a) const;
  // 0..1: the controller binding's travel past the dead zone, rescaled to the whole range.
  float ControllerValue(const Input& input, Action a) const;
  float Value(const Input& input, Action a) const;
  // A button-like action: a key held, or the controller binding past half its travel.
  bool Held(const Input& input, Action a) const { return Value(input, a) >= 0.5f; }
  // A key or pad button of the action went down this frame (axes have no edge of their own).
  bool KeyOrButtonDown(const Input& input, Action a) const;

  float dead_zone = 0.15f;

  std::string ToJson() const;
  // Replaces the bindings with the text's; on a fault returns what was wrong and changes nothing.
  std::optional<std::string> FromJson(std::string_view text);
  // From a file, if there is one (a fault is logged and leaves the defaults).
  void Load(const std::filesystem::path& file, LogSink& log);
  bool Save(const std::filesystem::path& file, LogSink& log) const;

 private:
  std::array<ActionBindings, kActionCount> bindings_{};
};

}  // namespace platform
