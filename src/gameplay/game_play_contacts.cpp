// The player truck's contact rules: an obstacle or water fails the level, a rock-slide trigger
// lets the stones fall, a gate opens for a ready rig with its engine running, and staying in
// the parking zone completes the level.
#include "core/game_manager.h"
#include "gameplay/game_play.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace {

// Stay reports counted before the one that completes: the 52nd completes.
constexpr int kParkingReports = 51;
constexpr int kFirstPullingTruck = 3;

bool Tagged(const platform::ContactEvent& contact, const char* tag) {
  return contact.other && contact.other->CompareTag(tag);
}

void SetGate(const platform::ContactEvent& contact, bool open) {
  if (auto* animator = contact.other->GetComponent<platform::Animator>()) animator->SetBool("GateOpen", open);
}

int TruckId() {
  const GameManager* game = GameManager::Instance();
  return game && game->SelectedTruck ? game->SelectedTruck->Id : 0;
}

}  // namespace

void GamePlay::OnCollisionEnter(const platform::ContactEvent& contact) {
  if (!Tagged(contact, "Hurdle")) return;
  PlayUI* hud = PlayUI::Instance();
  if (!hud) return;
  SetShown(hud->PlayPanel, false);
  hud->StopTimer();
  hud->LevelFail();
}

void GamePlay::OnTriggerEnter(const platform::ContactEvent& contact) {
  if (Tagged(contact, "LandSliding")) {
    platform::SceneObject* things = GetEngine().Find("LandSlidingThings");
    platform::SceneObject* stones = things ? things->FindChild("Stones") : nullptr;
    if (stones)
      stones->SetActive(true);
    else
      Log("a rock slide without \"LandSlidingThings\"/\"Stones\" in the scene");
  }
  if (Tagged(contact, "Water"))
    if (PlayUI* hud = PlayUI::Instance()) hud->LevelFail();
}

void GamePlay::OnTriggerStay(const platform::ContactEvent& contact) {
  // A truck that pulls a trailer is ready once it is coupled.
  const bool ready = TruckId() < kFirstPullingTruck || IsTrailerAttached;
  if (Tagged(contact, "Gate") && IsEngineOn && ready) SetGate(contact, true);
  if (Tagged(contact, "Parking")) {
    if (!ready) return;
    if (ParkingStayTime >= kParkingReports)
      if (PlayUI* hud = PlayUI::Instance()) hud->LevelComplete();
    ++ParkingStayTime;
  }
}

void GamePlay::OnTriggerExit(const platform::ContactEvent& contact) {
  if (Tagged(contact, "Gate")) SetGate(contact, false);
}
