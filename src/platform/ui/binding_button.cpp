/*
 * Runs the controls page's rebinding as a small state machine over the shared ActionMap in the
 * InputSystem. Listen starts the wait and suspends the focus navigator; the first Update after it
 * records where the axes rest, and later ones look for a cancel or an input to bind. Bind changes
 * the map, saves it, then ends the wait through StopWaiting, so the caption is rebuilt from the
 * new binding. Labels and captions hold text built from the map, not a live view, so they need a
 * Refresh after it changes.
 */
#include "platform/ui/binding_button.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_codec.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

// Compared strictly: from a rest of 0, a reading of 0.5 does not bind yet and 0.51 does.
constexpr float kMoved = 0.5f;   // of an axis's travel from where it rested
constexpr float kAtAnEnd = 0.8f;  // an axis resting this far out is a pedal

// Short enough for the page's buttons: "Down" for DownArrow, "LT" for the left trigger.
std::string Shown(const InputBinding& b) {
  std::string name = b.Name();
  if (b.kind == InputBinding::Kind::Key && name.size() > 5 && name.ends_with("Arrow")) name.resize(name.size() - 5);
  // Buttons 0 to 3 keep the text from Name(). The rest index kShort by value minus 4, so button 6
  // reads "Pad Start"; the table must stay in the enum's order.
  if (b.kind == InputBinding::Kind::PadButton && static_cast<std::size_t>(b.button) >= 4) {
    constexpr std::string_view kShort[] = {"Back", "Guide", "Start", "LS click", "RS click", "LB",
                                           "RB",   "Up",    "Down",  "Left",     "Right"};
    name = "Pad " + std::string(kShort[static_cast<std::size_t>(b.button) - 4]);
  }
  if (b.kind == InputBinding::Kind::PadAxis) {
    constexpr std::string_view kShort[] = {"LS X", "LS Y", "RS X", "RS Y", "LT", "RT"};
    const auto i = static_cast<std::size_t>(b.axis);
    const bool trigger = b.axis == GamepadAxis::LeftTrigger || b.axis == GamepadAxis::RightTrigger;
    // Triggers get no sign. Sticks keep theirs at the very end, where BindingLabel::Refresh looks
    // for it to join two halves.
    name = "Pad " + std::string(kShort[i]) + (trigger ? "" : b.sign < 0 ? "-" : "+");
  }
  return name;
}

}  // namespace

void BindingButton::Start() { Refresh(); }

void BindingButton::Refresh() {
  UiText* text = caption.Get();
  if (!text) return;
  const auto a = ActionFromName(action);
  if (!a) {
    text->text = "?";
    return;
  }
  const ActionBindings& b = InputOf(GetEngine()).Actions().Get(*a);
  if (slot == BindingSlot::Keyboard) {
    text->text = Shown(b.keys[0]);
    if (b.keys[1].kind != InputBinding::Kind::None) text->text += " / " + Shown(b.keys[1]);
  } else {
    text->text = b.controller.kind == InputBinding::Kind::None ? "-" : Shown(b.controller);
  }
}

void BindingButton::Listen() {
  // A second click during a wait is ignored. Refusing unknown action names here is what lets Bind
  // dereference ActionFromName without a check.
  if (waiting_ || !ActionFromName(action)) return;
  InputSystem& system = InputOf(GetEngine());
  waiting_ = true;
  armed_ = false;
  system.Focus().SetSuspended(true);
  if (UiText* text = caption.Get()) text->text = slot == BindingSlot::Keyboard ? "PRESS A KEY" : "PRESS OR MOVE";
}

void BindingButton::StopWaiting() {
  waiting_ = false;
  // The navigator still claims every key until its next Update, so the key that ended the wait
  // doesn't also act as a shortcut.
  InputOf(GetEngine()).Focus().SetSuspended(false);
  Refresh();
}

void BindingButton::OnDisable() {
  // A disabled button gets no Update to end its wait, and the focus would stay suspended for the
  // whole UI.
  if (waiting_) StopWaiting();
}

void BindingButton::Bind(const InputBinding& binding) {
  InputSystem& system = InputOf(GetEngine());
  const Action a = *ActionFromName(action);
  if (binding.kind == InputBinding::Kind::Key) system.Actions().SetKey(a, binding.key);
  else system.Actions().SetController(a, binding);
  Log("controls: " + action + " bound to " + binding.Name());
  // With no controls file the binding still holds in memory, just unsaved.
  if (const auto file = system.ControlsFile(GetEngine()); !file.empty()) system.Actions().Save(file, GetEngine().Log());
  StopWaiting();
}

void BindingButton::Update() {
  if (!waiting_) return;
  const Input& input = InputOf(GetEngine()).GetInput();
  if (!armed_) {
    // Where every axis rests now; a binding is a move away from here.
    armed_ = true;
    for (std::size_t i = 0; i < pad_rest_.size(); ++i) pad_rest_[i] = input.GetGamepadAxis(static_cast<GamepadAxis>(i));
    for (int i = 0; i < Input::kJoystickAxes; ++i) joy_rest_[static_cast<std::size_t>(i)] = input.GetJoystickAxis(i);
    return;
  }
  // Tested before the scans below and for both slots, so neither of these two can be captured as a
  // binding.
  if (input.GetKeyDown(Key::Escape) || input.GetGamepadButtonDown(GamepadButton::Back)) {
    StopWaiting();
    return;
  }
  if (slot == BindingSlot::Keyboard) {
    // Starts at 1, so the key with value 0 is never bound. If two go down in one frame, the lower
    // value wins.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
      if (input.GetKeyDown(static_cast<Key>(k))) return Bind(InputBinding::OfKey(static_cast<Key>(k)));
    return;
  }
  for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
    if (input.GetGamepadButtonDown(static_cast<GamepadButton>(b)))
      return Bind(InputBinding::OfButton(static_cast<GamepadButton>(b)));
  for (std::size_t i = 0; i < pad_rest_.size(); ++i) {
    const float v = input.GetGamepadAxis(static_cast<GamepadAxis>(i));
    if (std::abs(v - pad_rest_[i]) > kMoved) return Bind(InputBinding::OfAxis(static_cast<GamepadAxis>(i), v < 0 ? -1 : 1));
  }
  for (int i = 0; i < Input::kJoystickAxes; ++i) {
    const float rest = joy_rest_[static_cast<std::size_t>(i)], v = input.GetJoystickAxis(i);
    if (std::abs(v - rest) <= kMoved) continue;
    const bool pedal = std::abs(rest) > kAtAnEnd;
    // A pedal's sign comes from its direction of travel: resting at -1 and pressed to -0.4 it has
    // moved +0.6, so it binds as 1 over the full range, though the reading is still negative. A
    // centred axis takes the sign of the reading itself.
    return Bind(InputBinding::OfJoyAxis(i, (pedal ? v - rest : v) < 0 ? -1 : 1, pedal));
  }
}

// Rebinding refreshes only the button concerned, so a label catches up when it is next enabled.
void BindingLabel::OnEnable() { Refresh(); }

void BindingLabel::Refresh() {
  auto* label = GetComponent<UiText>();
  if (!label) return;
  const ActionMap& map = InputOf(GetEngine()).Actions();
  std::vector<std::string> names;
  for (Action a : actions) {
    // Only the first key is listed, unlike BindingButton's caption, which shows both.
    const InputBinding& b = slot == BindingSlot::Keyboard ? map.Get(a).keys[0] : map.Get(a).controller;
    if (b.kind == InputBinding::Kind::None) continue;
    std::string name = Shown(b);
    if (name.starts_with("Pad ")) name.erase(0, 4);  // the column says it is the pad
    // Actions sharing a binding list it once, at its first place.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  // Both halves of one axis read as the axis: "LS X" for "LS X-, LS X+".
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name.size() < 2 || (name.back() != '+' && name.back() != '-')) continue;
    const std::string other = name.substr(0, name.size() - 1) + (name.back() == '+' ? '-' : '+');
    // Searching only past i is enough, as earlier names have already looked for their partner.
    // Erasing there also leaves names[i] in place: "LS X-", "LS X+" loses its second entry, then
    // the first drops its sign.
    if (auto it = std::find(names.begin() + static_cast<std::ptrdiff_t>(i) + 1, names.end(), other); it != names.end()) {
      names.erase(it);
      names[i].pop_back();
    }
  }
  // Added after the joining, so a sign ending this text is never taken for half an axis.
  if (!extra.empty()) names.push_back(extra);
  std::string shown;
  for (const std::string& name : names) shown += (shown.empty() ? "" : ", ") + name;
  label->text = shown.empty() ? "-" : shown;
}

void ControlBindings::ResetToDefaults() {
  InputSystem& system = InputOf(GetEngine());
  system.Actions().Reset();
  if (const auto file = system.ControlsFile(GetEngine()); !file.empty()) system.Actions().Save(file, GetEngine().Log());
  Log("controls: back to the defaults");
  std::vector<BindingButton*> buttons;
  Object().CollectComponentsInChildren(buttons, true);
  for (auto* button : buttons) button->Refresh();
}

void RegisterBindingComponents(ComponentRegistry& registry) {
  registry.Register<BindingButton>("BindingButton")
      .Field("action", &BindingButton::action)
      .Field("slot", &BindingButton::slot)
      .Field("caption", &BindingButton::caption)
      .Method("Listen", &BindingButton::Listen);
  registry.Register<BindingLabel>("BindingLabel")
      .Field("actions", &BindingLabel::actions)
      .Field("slot", &BindingLabel::slot)
      .Field("extra", &BindingLabel::extra);
  registry.Register<ControlBindings>("ControlBindings").Method("ResetToDefaults", &ControlBindings::ResetToDefaults);
}

}  // namespace platform
