/*
 * Maps game actions to keys and controller inputs, reads their state and stores the mapping as
 * JSON. Each action has two key slots and one controller slot, each an InputBinding that Name
 * turns into text and Parse reads back. Value asks the keys first and then the controller, and
 * scales axis travel to 0..1. FromJson fills a separate map and copies it over only when the whole
 * text is valid, while Load and Save add the file handling and the log messages.
 */
#include "platform/ui/action_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"

namespace platform {
namespace {

constexpr const auto& kActionNames = EnumNames<Action>::names;

// The index is cast to and from GamepadAxis, so the order must match the enumerators. Saved files
// contain these names, so renaming one makes Parse refuse older files that use it.
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::optional<GamepadAxis> AxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return static_cast<GamepadAxis>(i);
  return std::nullopt;
}

// Past the dead zone, rescaled so that the end of the travel is 1.
float PastDeadZone(float travel, float dead_zone) {
  // With a dead zone of 0.2, a travel of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so the value rises
  // from 0 without a jump at the edge. FromJson accepts at most 0.9, which keeps the divisor above
  // zero for values from a file.
  if (!std::isfinite(travel) || travel <= dead_zone) return 0.0f;
  return std::min(1.0f, (travel - dead_zone) / (1.0f - dead_zone));
}

}  // namespace

std::string_view ActionName(Action action) {
  const auto i = static_cast<std::size_t>(action);
  // The index is tested because a cast can produce an Action outside the table.
  return i < kActionNames.size() ? kActionNames[i] : "Unknown";
}

std::optional<Action> ActionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kActionNames.size(); ++i)
    if (kActionNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

InputBinding InputBinding::OfKey(Key k) {
  InputBinding b;
  b.kind = Kind::Key;
  b.key = k;
  return b;
}

InputBinding InputBinding::OfButton(GamepadButton button) {
  InputBinding b;
  b.kind = Kind::PadButton;
  b.button = button;
  return b;
}

InputBinding InputBinding::OfAxis(GamepadAxis a, int sign) {
  InputBinding b;
  b.kind = Kind::PadAxis;
  b.axis = a;
  // Reduced to -1 or 1 because ControllerValue multiplies the axis by it; a larger number would
  // scale the travel. Zero counts as positive.
  b.sign = sign < 0 ? -1 : 1;
  return b;
}

InputBinding InputBinding::OfJoyAxis(int axis, int sign, bool full_range) {
  InputBinding b;
  b.kind = Kind::JoyAxis;
  // A number out of range is pulled to the nearest axis here, while Parse refuses it before it
  // gets this far.
  b.joy_axis = std::clamp(axis, 0, Input::kJoystickAxes - 1);
  b.sign = sign < 0 ? -1 : 1;
  b.full_range = full_range;
  return b;
}

std::string InputBinding::Name() const {
  const char* half = sign < 0 ? "-" : "+";
  switch (kind) {
    case Kind::None: return "";
    case Kind::Key: return std::string(KeyName(key));
    case Kind::PadButton: {
      // Relies on the four face buttons being the first enumerators of GamepadButton, in this
      // order; the other buttons use their general name.
      constexpr std::string_view kFaces[] = {"A", "B", "X", "Y"};
      const auto i = static_cast<std::size_t>(button);
      return "Pad " + std::string(i < 4 ? kFaces[i] : GamepadButtonName(button));
    }
    case Kind::PadAxis: return "Pad " + std::string(kAxisNames[static_cast<std::size_t>(axis)]) + half;
    // Joystick axis 2 over its full range with a negative sign becomes "Joy 2 full-", the form
    // Parse takes apart from the end.
    case Kind::JoyAxis: return "Joy " + std::to_string(joy_axis) + (full_range ? " full" : "") + half;
  }
  return "";
}

std::optional<InputBinding> InputBinding::Parse(std::string_view text) {
  // Empty text is valid and gives an unbound slot; nullopt is kept for text that cannot be read.
  if (text.empty()) return InputBinding{};
  // Cuts a trailing sign off the text and stores it. Without a sign it leaves both arguments
  // unchanged and returns false.
  auto signed_tail = [](std::string_view& t, int& sign) {
    if (t.empty() || (t.back() != '+' && t.back() != '-')) return false;
    sign = t.back() == '-' ? -1 : 1;
    t.remove_suffix(1);
    return true;
  };
  if (text.starts_with("Pad ")) {
    std::string_view rest = text.substr(4);
    // Button names are tried on the whole text first; only then is a sign cut off and the rest
    // looked up as an axis, as in "Pad LeftX-".
    if (auto b = GamepadButtonFromName(rest)) return OfButton(*b);
    int sign = 1;
    if (signed_tail(rest, sign))
      if (auto a = AxisFromName(rest)) return OfAxis(*a, sign);
    return std::nullopt;
  }
  if (text.starts_with("Joy ")) {
    std::string_view rest = text.substr(4);
    int sign = 1;
    if (!signed_tail(rest, sign)) return std::nullopt;
    // The sign is already gone, so "2 full" ends in the marker, and cutting its five characters
    // leaves "2".
    const bool full = rest.ends_with(" full");
    if (full) rest.remove_suffix(5);
    int axis = -1;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), axis);
    // from_chars stops at the first character that is not a digit, so the end is compared as well:
    // "2x" would otherwise pass as axis 2.
    if (ec != std::errc() || end != rest.data() + rest.size() || axis < 0 || axis >= Input::kJoystickAxes)
      return std::nullopt;
    return OfJoyAxis(axis, sign, full);
  }
  // Key names have no prefix, so they come last. Unknown is refused so that it cannot take a slot
  // as if it were a real key.
  if (auto k = KeyFromName(text); k && *k != Key::Unknown) return OfKey(*k);
  return std::nullopt;
}

void ActionMap::Reset() {
  auto set = [this](Action a, Key k1, Key k2, InputBinding pad) {
    // Key::Unknown as the second key means there is none, so the slot is left unbound and KeyHeld
    // skips it.
    bindings_[static_cast<std::size_t>(a)] = {{InputBinding::OfKey(k1), k2 == Key::Unknown ? InputBinding{} : InputBinding::OfKey(k2)}, pad};
  };
  set(Action::Accelerate, Key::W, Key::UpArrow, InputBinding::OfAxis(GamepadAxis::RightTrigger, 1));
  set(Action::Brake, Key::S, Key::DownArrow, InputBinding::OfAxis(GamepadAxis::LeftTrigger, 1));
  set(Action::SteerLeft, Key::A, Key::LeftArrow, InputBinding::OfAxis(GamepadAxis::LeftX, -1));
  set(Action::SteerRight, Key::D, Key::RightArrow, InputBinding::OfAxis(GamepadAxis::LeftX, 1));
  set(Action::Handbrake, Key::Space, Key::Unknown, InputBinding::OfButton(GamepadButton::South));
  set(Action::WalkForward, Key::W, Key::UpArrow, InputBinding::OfAxis(GamepadAxis::LeftY, -1));
  set(Action::WalkBack, Key::S, Key::DownArrow, InputBinding::OfAxis(GamepadAxis::LeftY, 1));
  set(Action::WalkLeft, Key::A, Key::LeftArrow, InputBinding::OfAxis(GamepadAxis::LeftX, -1));
  set(Action::WalkRight, Key::D, Key::RightArrow, InputBinding::OfAxis(GamepadAxis::LeftX, 1));
  // B pauses and goes back, so the horn is on a stick's click.
  set(Action::Horn, Key::H, Key::Unknown, InputBinding::OfButton(GamepadButton::LeftStick));
  set(Action::Lights, Key::L, Key::Unknown, InputBinding::OfButton(GamepadButton::West));
  set(Action::Camera, Key::C, Key::Unknown, InputBinding::OfButton(GamepadButton::North));
  set(Action::IndicatorLeft, Key::Q, Key::Unknown, InputBinding::OfButton(GamepadButton::LeftShoulder));
  set(Action::IndicatorRight, Key::E, Key::Unknown, InputBinding::OfButton(GamepadButton::RightShoulder));
}

void ActionMap::SetKey(Action a, Key key) {
  auto& b = bindings_[static_cast<std::size_t>(a)];
  // Replaces both slots: giving Accelerate a new key also drops its default second key, the up
  // arrow. The controller binding stays.
  b.keys = {InputBinding::OfKey(key), InputBinding{}};
}

void ActionMap::SetController(Action a, const InputBinding& binding) {
  bindings_[static_cast<std::size_t>(a)].controller = binding;
}

bool ActionMap::KeyHeld(const Input& input, Action a) const {
  for (const InputBinding& k : Get(a).keys)
    if (k.kind == InputBinding::Kind::Key && input.GetKey(k.key)) return true;
  return false;
}

// Returns 0..1 for each kind of binding. A controller that is not connected reads as 0, and so
// does an unbound slot.
float ActionMap::ControllerValue(const Input& input, Action a) const {
  const InputBinding& b = Get(a).controller;
  switch (b.kind) {
    case InputBinding::Kind::PadButton:
      return input.GamepadConnected() && input.GetGamepadButton(b.button) ? 1.0f : 0.0f;
    case InputBinding::Kind::PadAxis: {
      if (!input.GamepadConnected()) return 0.0f;
      // The sign turns the bound half of the axis positive: with sign -1 a stick at -0.7 reads
      // 0.7, and the other half becomes negative and ends up as 0.
      const float v = input.GetGamepadAxis(b.axis) * b.sign;
      // Triggers rest at 0 without drift: their travel counts as it is.
      const bool trigger = b.axis == GamepadAxis::LeftTrigger || b.axis == GamepadAxis::RightTrigger;
      return trigger ? std::clamp(v, 0.0f, 1.0f) : PastDeadZone(v, dead_zone);
    }
    case InputBinding::Kind::JoyAxis: {
      // A full-range axis squeezes a travel of 2 into 1, so its dead zone is halved to cover the
      // same physical movement. With a dead zone of 0.2 and sign 1, a raw -0.8 maps to 0.1 and
      // still reads 0, while a raw 0 maps to 0.5 and reads about 0.44.
      const float v = input.GetJoystickAxis(b.joy_axis) * b.sign;
      // A pedal rests at -sign: its whole travel maps to 0..1.
      return b.full_range ? PastDeadZone((v + 1.0f) * 0.5f, dead_zone * 0.5f) : PastDeadZone(v, dead_zone);
    }
    default: return 0.0f;
  }
}

bool ActionMap::KeyOrButtonDown(const Input& input, Action a) const {
  const ActionBindings& b = Get(a);
  for (const InputBinding& k : b.keys)
    if (k.kind == InputBinding::Kind::Key && input.GetKeyDown(k.key)) return true;
  // Only buttons have a press to report; an action bound to an axis returns false here unless one
  // of its keys went down.
  return b.controller.kind == InputBinding::Kind::PadButton && input.GamepadConnected() &&
         input.GetGamepadButtonDown(b.controller.button);
}

float ActionMap::Value(const Input& input, Action a) const {
  // A held key wins and counts as full travel, even while the controller is only partly pressed.
  return KeyHeld(input, a) ? 1.0f : ControllerValue(input, a);
}

std::string ActionMap::ToJson() const {
  // The ordered variant keeps the insertion order, so the dead zone comes first and the actions
  // follow in enum order.
  nlohmann::ordered_json j;
  j["deadZone"] = dead_zone;
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const ActionBindings& b = bindings_[i];
    // The library reads the outer braces as an object because each inner list is a pair that
    // starts with a string. The two key names stay an array, since neither is such a pair.
    j["actions"][std::string(kActionNames[i])] = {{"keys", {b.keys[0].Name(), b.keys[1].Name()}},
                                                  {"controller", b.controller.Name()}};
  }
  return j.dump(2) + "\n";
}

std::optional<std::string> ActionMap::FromJson(std::string_view text) {
  // With exceptions switched off, bad syntax gives a discarded value, which the next line tests.
  // The later type checks serve the same end, as get() throws on a wrong type.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "not a JSON object";
  ActionMap read;  // actions the file leaves out keep their defaults
  if (j.contains("deadZone")) {
    if (!j["deadZone"].is_number() || !(j["deadZone"].get<double>() >= 0.0 && j["deadZone"].get<double>() <= 0.9))
      return "deadZone: expected a number from 0 to 0.9";
    read.dead_zone = j["deadZone"].get<float>();
  }
  if (j.contains("actions")) {
    if (!j["actions"].is_object()) return "actions: expected an object";
    for (const auto& [name, entry] : j["actions"].items()) {
      const auto action = ActionFromName(name);
      if (!action) return "actions: unknown action " + name;
      const std::string where = "actions." + name;
      if (!entry.is_object()) return where + ": expected an object";
      // Starts from the default binding, so an entry that gives only a controller keeps its
      // default keys.
      ActionBindings b = read.Get(*action);
      if (entry.contains("keys")) {
        const auto& keys = entry["keys"];
        if (!keys.is_array() || keys.size() > 2) return where + ".keys: expected up to two key names";
        // Clears both slots first, so a list with one key leaves the second unbound instead of
        // keeping its default.
        b.keys = {};
        for (std::size_t k = 0; k < keys.size(); ++k) {
          const auto parsed = keys[k].is_string() ? InputBinding::Parse(keys[k].get<std::string>()) : std::nullopt;
          // An unbound result is accepted, so a file can leave a slot empty; gamepad and joystick
          // bindings are refused here.
          if (!parsed || (parsed->kind != InputBinding::Kind::Key && parsed->kind != InputBinding::Kind::None))
            return where + ".keys: not a key name: " + keys[k].dump();
          b.keys[k] = *parsed;
        }
      }
      if (entry.contains("controller")) {
        const auto& c = entry["controller"];
        const auto parsed = c.is_string() ? InputBinding::Parse(c.get<std::string>()) : std::nullopt;
        if (!parsed || parsed->kind == InputBinding::Kind::Key)
          return where + ".controller: not a gamepad or joystick binding: " + c.dump();
        b.controller = *parsed;
      }
      read.bindings_[static_cast<std::size_t>(*action)] = b;
    }
  }
  *this = read;
  return std::nullopt;
}

void ActionMap::Load(const std::filesystem::path& file, LogSink& log) {
  std::error_code ec;
  // A missing file is no error: nothing is logged and the current bindings stay.
  if (!std::filesystem::exists(file, ec)) return;
  // The size is read before ec is tested, as the operands run from left to right. The limit keeps
  // a huge file from being read into memory.
  if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
    log.Error("controls " + file.string() + ": too large or unreadable; the default controls play");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (auto error = FromJson(text.str())) {
    log.Error("controls " + file.string() + ": " + *error + "; the default controls play");
    // FromJson leaves this map unchanged on an error, so bindings set earlier must be dropped here
    // to get the defaults.
    Reset();
    return;
  }
  log.Write("controls: read from " + file.string());
}

bool ActionMap::Save(const std::filesystem::path& file, LogSink& log) const {
  // The result holds an error text on failure and is empty on success, so a true condition means
  // that nothing was saved.
  if (auto error = WriteFileAtomically(file, ToJson())) {
    log.Error("controls not saved: " + *error);
    return false;
  }
  return true;
}

}  // namespace platform
