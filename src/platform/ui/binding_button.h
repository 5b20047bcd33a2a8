#pragma once
// A controls page's pieces. BindingButton shows one action's keyboard or controller binding;
// its button's click (Listen) waits for the next key (Escape gives up), or for a gamepad button, a stick or
// trigger pushed, or a wheel's or pedal's axis moved (the gamepad's Back gives up), binds it
// and saves the controls. While it waits the focus and key shortcuts stand aside.
// ControlBindings, on the page, puts every action back to its defaults. BindingLabel, on a
// text, names actions' bindings wherever a screen lists the controls.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/ref.h"
#include "platform/ui/action_map.h"

namespace platform {

class ComponentRegistry;
class UiText;

enum class BindingSlot { Keyboard, Controller };

class BindingButton : public Component {
 public:
  std::string action;  // an ActionName: "Accelerate", "WalkLeft", ...
  BindingSlot slot = BindingSlot::Keyboard;
  Ref<UiText> caption;

  bool Waiting() const { return waiting_; }
  void Refresh();  // the caption shows the binding
  // Bound to the button's click: wait for the next key, button or axis.
  void Listen();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void StopWaiting();
  void Bind(const InputBinding& binding);
  bool waiting_ = false;
  bool armed_ = false;  // from the frame after the click on
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> pad_rest_{};
  std::array<float, Input::kJoystickAxes> joy_rest_{};
};

class BindingLabel : public Component {
 public:
  std::vector<Action> actions;
  BindingSlot slot = BindingSlot::Keyboard;
  std::string extra;  // fixed keys shown after the bindings ("Z" for the hazards)

  void Refresh();
  void OnEnable() override;
};

class ControlBindings : public Component {
 public:
  void ResetToDefaults();
};

void RegisterBindingComponents(ComponentRegistry& registry);

}  // namespace platform

template <>
struct platform::EnumNames<platform::BindingSlot> {
  static constexpr std::array<std::string_view, 2> names{"Keyboard", "Controller"};
};
