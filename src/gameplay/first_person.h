#pragma once
// FirstPerson: on the walking character of the level scene. Near the player truck it offers
// the enter prompt (inside the truck's enter zone, a trigger on the object tagged "Player"),
// and getting in hands the level to the truck: the driving HUD and the chase camera come on,
// the enter zone goes off and the walker goes away. It also runs the skip offer's panel: Skip
// ends the walk and turns walk mode off for good (saved at once), Continue goes on walking,
// Don't Ask stops the offer from the next level on. While the panel is open the game stands
// still (time scale 0). E or the gamepad's A press the Enter button while it is shown.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}

class FirstPerson : public platform::Component {
 public:
  using ObjectRef = platform::Ref<platform::SceneObject>;

  ObjectRef DriveCanvas;
  ObjectRef FPCanvas;
  ObjectRef SkipFPPanel;
  ObjectRef FpSkipButton;
  ObjectRef DontAskTick;
  ObjectRef DriveMainCamera;
  ObjectRef EnterText;
  ObjectRef EnterButton;
  ObjectRef OtherObject;  // the truck whose enter zone the walker touched last

  void OnTriggerEnter(const platform::ContactEvent& contact) override;
  void OnTriggerExit(const platform::ContactEvent& contact) override;
  void Update() override;

  void OnEnterButtonClick();
  void OnMainSkipButtonClick();
  void OnSkipButtonClick();
  void OnContinueButtonClick();
  void OnDontAskButtonClick();

 private:
  void ShowEnterPrompt(bool shown);
  // The level goes on in the cab: driving HUD and chase camera on, walk HUD off.
  void SwitchToDriving();
};
