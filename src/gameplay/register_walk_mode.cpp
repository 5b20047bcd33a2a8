/*
 * Registers the two walk-mode components, giving the strings under which their fields and click or
 * touch handlers can be found. Nothing is created here, and the strings must keep matching the
 * scene files when a member is renamed.
 */
#include "gameplay/register_walk_mode.h"

#include "gameplay/first_person.h"
#include "gameplay/walk_joystick.h"
#include "platform/engine/component_registry.h"

void RegisterWalkModeComponents(platform::ComponentRegistry& registry) {
  using F = FirstPerson;
  // Several names, such as DriveCanvas and FPCanvas, also exist on LevelManager, but each
  // component holds its own member and needs its own value.
  registry.Register<FirstPerson>("FirstPerson")
      .Field("DriveCanvas", &F::DriveCanvas)
      .Field("FPCanvas", &F::FPCanvas)
      .Field("SkipFPPanel", &F::SkipFPPanel)
      .Field("FpSkipButton", &F::FpSkipButton)
      .Field("DontAskTick", &F::DontAskTick)
      .Field("DriveMainCamera", &F::DriveMainCamera)
      .Field("EnterText", &F::EnterText)
      .Field("EnterButton", &F::EnterButton)
      .Field("OtherObject", &F::OtherObject)
      .Method("OnEnterButtonClick", &F::OnEnterButtonClick)
      .Method("OnMainSkipButtonClick", &F::OnMainSkipButtonClick)
      .Method("OnSkipButtonClick", &F::OnSkipButtonClick)
      .Method("OnContinueButtonClick", &F::OnContinueButtonClick)
      .Method("OnDontAskButtonClick", &F::OnDontAskButtonClick);
  // FpSkipButton is likewise separate from the field of that name on FirstPerson.
  registry.Register<WalkJoystick>("WalkJoystick")
      .Field("MoveText", &WalkJoystick::MoveText)
      .Field("FpSkipButton", &WalkJoystick::FpSkipButton)
      .Field("IsSkipPanelShown", &WalkJoystick::IsSkipPanelShown)
      .Method("OnTouchDown", &WalkJoystick::OnTouchDown);
}
