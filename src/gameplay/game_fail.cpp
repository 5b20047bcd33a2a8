/*
 * Fails the level on contact with a "Hurdle", stopping the timer first; without a HUD nothing
 * happens.
 */
#include "gameplay/game_fail.h"

#include "gameplay/play_ui.h"
#include "platform/engine/scene_object.h"

void GameFail::OnCollisionEnter(const platform::ContactEvent& contact) {
  if (!contact.other || !contact.other->CompareTag("Hurdle")) return;
  PlayUI* hud = PlayUI::Instance();
  if (!hud) return;
  hud->StopTimer();
  hud->LevelFail();
}
