/*
 * Keeps one flag in a system registered with the current engine. The setter adds that system on
 * first use, while the getter never creates it and answers false when the engine or the system is
 * absent.
 */
#include "gameplay/play_ui_flags.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/engine_system.h"

namespace {

// Holds the flag inside the engine; takes no part in the frame.
class LevelHandOver final : public platform::EngineSystem {
 public:
  bool next_level_button_click = false;
};

}  // namespace

bool PlayUIFlags::IsNextLevelButtonClick() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  auto* flags = engine->GetSystem<LevelHandOver>();
  return flags && flags->next_level_button_click;
}

void PlayUIFlags::SetIsNextLevelButtonClick(bool value) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  auto* flags = engine->GetSystem<LevelHandOver>();
  // Later calls find this same instance.
  if (!flags) flags = &engine->AddSystem(std::make_unique<LevelHandOver>());
  flags->next_level_button_click = value;
}
