#pragma once
// KeyShortcut: keys and gamepad buttons that work a UI button as a finger would. Going down
// presses the button (it shows pressed and its press actions run); letting go releases it and
// clicks. Only a press that starts while the button takes input and lies on top (a finger at
// its centre would reach it, not a panel or an ad over it) counts, so one key can serve
// buttons that are never on top together (pause and resume). A shortcut whose object is
// hidden while held lets go without a click. A shortcut with an action takes that action's
// keys and controller binding from the player's controls as well, so a rebinding works it.
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/ui/action_map.h"
#include "platform/ui/input.h"

namespace platform {

class ComponentRegistry;
class UiButton;

// Keys and pad buttons are named in scene files ("Escape", "H", "Start", "A").
template <>
struct FieldCodec<Key> {
  static void Read(JsonView j, const FieldContext&, Key& out);
  static Json Write(Key key) { return std::string(KeyName(key)); }
};
template <>
struct FieldCodec<GamepadButton> {
  static void Read(JsonView j, const FieldContext&, GamepadButton& out);
  static Json Write(GamepadButton button) { return std::string(GamepadButtonName(button)); }
};

// An action by name ("Horn"); "" for none.
template <>
struct FieldCodec<std::optional<Action>> {
  static void Read(JsonView j, const FieldContext&, std::optional<Action>& out);
  static Json Write(const std::optional<Action>& action) { return action ? std::string(ActionName(*action)) : ""; }
};

class KeyShortcut : public Component {
 public:
  std::vector<Key> keys;
  std::vector<GamepadButton> padButtons;
  std::optional<Action> action;

  bool Held() const { return held_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool OnTop(const UiButton& button) const;
  bool held_ = false;
  bool action_held_ = false;  // last frame, for the edge of an axis binding
};

// Registers KeyShortcut and SliderKeys.
void RegisterKeyShortcut(ComponentRegistry& registry);

}  // namespace platform
