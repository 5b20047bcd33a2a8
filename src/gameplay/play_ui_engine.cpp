// Engine start from the HUD, and the scene's hooks for the coupling and cargo panels.
#include "gameplay/game_play.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "sound/sound_manager.h"

void PlayUI::OnStartEngineClick() {
  GamePlay* truck = GamePlay::Instance();
  // A second press (a double tap, a held key) must not start the engine and the timer again.
  if (truck && truck->IsEngineOn) return;
  SetShown(StartEngineButton, false);
  if (truck) truck->StartEngine();
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  timer_ = StartRoutine(TimeStart());
}

void PlayUI::AttachTruckInstruction() { StartRoutine(AttachTruck()); }

void PlayUI::LoadingCargo() { StartRoutine(CargoLoading()); }
