#pragma once
// InputSystem: the engine's input phase. Each frame it pulls events from the event pump (the
// window's, when there is one), applies them to Input, lays out the UI and routes pointer
// changes to widgets. Reach it with engine.GetSystem<InputSystem>() or InputOf(engine).
//
// Headless runs have no pump; scripts and tests feed Input directly:
//   auto& input = platform::InputOf(engine).GetInput();
//   input.PushKey(platform::Key::W, true);   // held from the next frame on
#include <functional>

#include "platform/engine/engine_system.h"
#include "platform/ui/action_map.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/input.h"
#include "platform/ui/pointer_router.h"

namespace platform {

class InputSystem : public EngineSystem {
 public:
  InputSystem() { input_.SetActions(&actions_); }
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  using EventPump = std::function<void(platform::Input&)>;

  platform::Input& GetInput() { return input_; }
  const platform::Input& GetInput() const { return input_; }
  PointerRouter& Router() { return router_; }
  FocusNavigator& Focus() { return focus_; }
  // The player's controls, read from <data dir>/controls.json at the first input phase.
  ActionMap& Actions() { return actions_; }
  const ActionMap& Actions() const { return actions_; }
  std::filesystem::path ControlsFile(const Engine& engine) const;
  const FocusNavigator& Focus() const { return focus_; }
  // The UI as the last input phase laid it out.
  const UiFrame& LastUiFrame() const { return frame_; }

  // Called at the start of every input phase to queue the platform's events.
  void SetEventPump(EventPump pump) { pump_ = std::move(pump); }

  void Input(Engine& engine) override;

 private:
  platform::Input input_;
  PointerRouter router_;
  FocusNavigator focus_;
  ActionMap actions_;
  bool controls_read_ = false;
  UiFrame frame_;
  EventPump pump_;
};

// The engine's input system, added on first use.
InputSystem& InputOf(Engine& engine);

}  // namespace platform
