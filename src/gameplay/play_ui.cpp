// PlayUI's instance, the next-level flag and the body view that the chase camera asks for.
#include "gameplay/play_ui.h"

#include <memory>

#include "gameplay/game_play.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_system.h"

platform::Ref<PlayUI> PlayUI::_instance;

namespace {

// Holds the next-level flag inside the engine; takes no part in the frame.
class LevelHandOver final : public platform::EngineSystem {
 public:
  bool next_level_button_click = false;
};

}  // namespace

PlayUI* PlayUI::Instance() {
  // Set by the creation step; found among the loaded objects when asked before it.
  if (!_instance)
    if (platform::Engine* engine = platform::Engine::Current()) _instance = engine->FindObjectOfType<PlayUI>();
  return _instance.Get();
}

bool PlayUI::IsNextLevelButtonClick() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  auto* flags = engine->GetSystem<LevelHandOver>();
  return flags && flags->next_level_button_click;
}

void PlayUI::SetIsNextLevelButtonClick(bool value) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  auto* flags = engine->GetSystem<LevelHandOver>();
  if (!flags) flags = &engine->AddSystem(std::make_unique<LevelHandOver>());
  flags->next_level_button_click = value;
}

void PlayUI::SetCameraValues() {
  IsMainCameraOn = false;
  IsTopCameraOn = false;
  IsDriverCameraOn = false;
  IsBodyCameraOn = true;
  if (auto* truck = GamePlay::Instance()) {
    SetShown(truck->TopCamera, false);
    SetShown(truck->DriverCamera, false);
  }
  SetShown(DriveMainCamera, true);
}
