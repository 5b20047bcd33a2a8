/*
 * Reads keys, pad buttons and actions by name from scene data, and works a UiButton from them.
 * Each Update merges the component's own keys and pad buttons with the bound action into two
 * facts: something went down, and something is held. The first may press the button, and the press
 * lasts until nothing is held, which releases and clicks it. Keys the focus navigator claimed this
 * frame start no press.
 */
#include "platform/ui/key_shortcut.h"

#include <algorithm>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/slider_keys.h"
#include "platform/ui/widgets.h"

namespace platform {

void FieldCodec<Key>::Read(JsonView j, const FieldContext&, Key& out) {
  if (j.is_string())
    if (auto key = KeyFromName(j.get<std::string>())) {
      out = *key;
      return;
    }
  ThrowExpected("a key name (\"Space\", \"H\", \"Escape\", ...)", j);
}

void FieldCodec<GamepadButton>::Read(JsonView j, const FieldContext&, GamepadButton& out) {
  if (j.is_string())
    if (auto button = GamepadButtonFromName(j.get<std::string>())) {
      out = *button;
      return;
    }
  ThrowExpected("a gamepad button name (\"South\", \"Start\", \"A\", ...)", j);
}

// An empty name clears the action; an unknown name or a value that is not a string throws, with
// the valid names listed.
void FieldCodec<std::optional<Action>>::Read(JsonView j, const FieldContext&, std::optional<Action>& out) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name.empty()) {
      out.reset();
      return;
    }
    if (auto a = ActionFromName(name)) {
      out = *a;
      return;
    }
  }
  std::string list;
  for (std::size_t i = 0; i < kActionCount; ++i) list += (i ? ", " : "") + std::string(ActionName(static_cast<Action>(i)));
  ThrowExpected("an action (" + list + ") or \"\"", j);
}

namespace {

// A key or pad button of the action that the focus used this frame works nothing else.
bool ClaimedByFocus(const FocusNavigator& focus, const Input& input, const ActionBindings& b) {
  for (const InputBinding& k : b.keys)
    if (k.kind == InputBinding::Kind::Key && input.GetKeyDown(k.key) && focus.Claimed(k.key)) return true;
  return b.controller.kind == InputBinding::Kind::PadButton && input.GetGamepadButtonDown(b.controller.button) &&
         focus.Claimed(b.controller.button);
}

}  // namespace

// Hit-tests the centre of this object's own rect. An object that is not in the last UI frame is
// never on top.
bool KeyShortcut::OnTop(const UiButton& button) const {
  const UiFrame& frame = InputOf(GetEngine()).LastUiFrame();
  const UiNode* node = frame.Find(Object());
  if (!node) return false;
  const Vec2 centre = frame.ToScreen(*node, node->to_canvas.Apply(node->box.Center()));
  return PointerRouter::HitTest(frame, centre).button == &button;
}

void KeyShortcut::Update() {
  auto* button = GetComponent<UiButton>();
  if (!button) return;
  const InputSystem& system = InputOf(GetEngine());
  const Input& input = system.GetInput();
  // A key the focus used this frame (Enter on the focused button) works nothing else.
  const FocusNavigator& focus = system.Focus();
  const ActionMap& actions = system.Actions();
  const bool action_held = action && actions.Held(input, *action);
  // The second test finds the edge of a binding that KeyOrButtonDown does not report, such as an
  // axis: not held last frame, held now.
  const bool action_down = action && (actions.KeyOrButtonDown(input, *action) || (action_held && !action_held_)) &&
                           !ClaimedByFocus(focus, input, actions.Get(*action));
  // Stored before the early returns below, or the next frame would see a false edge.
  action_held_ = action_held;
  // All sources count together: with two keys down, letting go of one does not release the button.
  const bool any_held = action_held || std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.GetKey(k); }) ||
                        std::any_of(padButtons.begin(), padButtons.end(),
                                    [&](GamepadButton b) { return input.GetGamepadButton(b); });
  const bool went_down =
      action_down ||
      std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.GetKeyDown(k) && !focus.Claimed(k); }) ||
      std::any_of(padButtons.begin(), padButtons.end(),
                  [&](GamepadButton b) { return input.GetGamepadButtonDown(b) && !focus.Claimed(b); });
  if (!held_) {
    // A refused press is not remembered. A key still down when the button later comes on top does
    // nothing until it goes down again.
    if (went_down && OnTop(*button) && button->PointerDown()) held_ = true;
    // Returning after a press too puts the click in a later frame, even for a key tapped within
    // one frame.
    return;
  }
  if (any_held) return;
  // Cleared before the calls below: if a click handler disables this component, OnDisable finds
  // nothing to release a second time.
  held_ = false;
  button->PointerUp();
  button->Click();
}

void KeyShortcut::OnDisable() {
  if (!held_) return;
  held_ = false;
  if (auto* button = GetComponent<UiButton>()) button->PointerUp();
}

void RegisterKeyShortcut(ComponentRegistry& registry) {
  registry.Register<KeyShortcut>("KeyShortcut")
      .Field("keys", &KeyShortcut::keys)
      .Field("padButtons", &KeyShortcut::padButtons)
      .Field("action", &KeyShortcut::action);
  registry.Register<SliderKeys>("SliderKeys")
      .Field("keys", &SliderKeys::keys)
      .Field("padButtons", &SliderKeys::padButtons)
      .Field("values", &SliderKeys::values);
}

}  // namespace platform
