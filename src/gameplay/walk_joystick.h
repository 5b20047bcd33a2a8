#pragma once
// WalkJoystick: the game's part of the walk HUD's joystick. The platform stick (UiJoystick)
// moves the walker; every touch-down first runs OnTouchDown here, which hides the movement
// hint and, on the first touch of a level, offers the skip button unless the player asked
// never to be asked again ("DontAsk" 1).
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}

class WalkJoystick : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> MoveText;
  platform::Ref<platform::SceneObject> FpSkipButton;
  bool IsSkipPanelShown = false;  // the skip button has been offered in this level

  // Bound to the stick's touch-down, which runs it before the stick follows the finger.
  void OnTouchDown();
};
