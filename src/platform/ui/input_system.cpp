/*
 * Runs the input phase: the pump queues events, Input applies them, the UI is laid out, then
 * pointers and focus work on that fresh layout.
 */
#include "platform/ui/input_system.h"

#include <memory>

#include "platform/engine/engine.h"

namespace platform {

std::filesystem::path InputSystem::ControlsFile(const Engine& engine) const {
  return engine.Options().data_dir.empty() ? std::filesystem::path() : engine.Options().data_dir / "controls.json";
}

void InputSystem::Input(Engine& engine) {
  if (!controls_read_) {
    // Set before the load, so controls are looked for once, even with no data folder.
    controls_read_ = true;
    if (const auto file = ControlsFile(engine); !file.empty()) actions_.Load(file, engine.Log());
  }
  if (pump_) pump_(input_);
  input_.ApplyFrame(engine.Time().UnscaledDeltaTime());
  frame_ = BuildUiFrame(engine, input_.ScreenSize());
  router_.Route(frame_, input_.PointerChanges(), input_);
  focus_.Update(frame_, input_);
}

InputSystem& InputOf(Engine& engine) {
  if (auto* system = engine.GetSystem<InputSystem>()) return *system;
  return engine.AddSystem(std::make_unique<InputSystem>());
}

}  // namespace platform
