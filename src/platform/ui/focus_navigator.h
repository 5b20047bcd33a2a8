#pragma once
// Keyboard and gamepad focus for every screen: the arrow keys, Tab (Shift+Tab back), the
// gamepad's d-pad, left stick and shoulders (next, previous) move a focus between the buttons
// and sliders of the open panel; Enter, Space or the gamepad's A press the focused button as a finger would (down,
// then up and click on release); Left and Right move a focused slider. Going back is a
// KeyShortcut on the panel's back button (Escape, the gamepad's B).
//
// The open panel needs no marking: a widget can take the focus when it takes input and lies
// on top at its centre (a finger there would reach it), so buttons under an overlay, off
// screen or on a panel slid away are passed over. Widgets under a KeyFocusOff object never
// take it (a driving HUD, whose keys steer). The focus shows only once a navigation key has
// been used and hides again when a pointer goes down; the UI drawer outlines it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class ComponentRegistry;
class UiButton;
class UiSlider;

// Marks a part of the UI that keyboard focus leaves alone, children included.
class KeyFocusOff : public Component {};

class FocusNavigator {
 public:
  // A widget that could take the focus this frame.
  struct Candidate {
    SceneObject* object = nullptr;
    UiButton* button = nullptr;
    UiSlider* slider = nullptr;
    Vec2 centre{0.0f};  // screen pixels
  };
  static std::vector<Candidate> Candidates(const UiFrame& frame);

  // After pointer routing, with this frame's input.
  void Update(const UiFrame& frame, const Input& input);

  // The focused widget's object while the focus shows on it, else nullptr (also once it is
  // hidden, before the next input phase moves the focus on).
  SceneObject* Focused() const;
  bool Shown() const { return Focused() != nullptr; }
  // Keys and pad buttons the focus used this frame (so key shortcuts leave them alone).
  bool Claimed(Key key) const;
  bool Claimed(GamepadButton button) const;
  void Focus(SceneObject& object);
  // While a controls page waits for a key, the focus moves nothing and claims every key.
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool Suspended() const { return suspended_; }

 private:
  enum class Move { None, Up, Down, Left, Right, Next, Previous };
  Move ReadMove(const Input& input);
  void Step(const std::vector<Candidate>& candidates, Move move);
  void Press(const std::vector<Candidate>& candidates, const Input& input);

  Ref<SceneObject> focused_;
  bool shown_ = false;
  Ref<UiButton> held_;  // pressed by Enter / Space / A, released on letting go
  std::vector<Key> claimed_keys_;
  std::vector<GamepadButton> claimed_pad_;
  Vec2 stick_{0.0f};  // the left stick last frame, for flicks
  bool suspended_ = false;
  bool suspended_this_frame_ = false;
};

// Registers KeyFocusOff.
void RegisterFocusComponents(ComponentRegistry& registry);

}  // namespace platform
