/*
 * Starts a delayed level failure on the first cargo hit; a flag set there turns away later hits.
 */
#include "gameplay/level_fail.h"

#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/scene_object.h"

void LevelFail::OnCollisionEnter(const platform::ContactEvent& contact) {
  if (IsAdShow || !contact.other || !contact.other->CompareTag("Cargo")) return;
  SetShown(PlayPanel, false);
  if (PlayUI* hud = PlayUI::Instance()) hud->StopTimer();
  StartRoutine(Wait());
  IsAdShow = true;
}

platform::Routine LevelFail::Wait() {
  SetShown(PlayPanel, false);
  co_await platform::WaitSeconds{kWaitSeconds};
  // The HUD is looked up after the wait, not held across it.
  if (PlayUI* hud = PlayUI::Instance()) hud->LevelFail();
}
