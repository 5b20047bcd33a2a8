#pragma once
// WalkerSystem: what the first-person walkers of the engine share. Walkers move once per
// physics step; around a frame's steps this system draws each one between its last two steps
// by how far the frame has run into the next, and puts it back on its stepped place before
// the next steps, so the view glides at 60 frames a second over 50 steps.
#include <vector>

#include "platform/engine/engine_system.h"

namespace platform {

class ComponentRegistry;
class Engine;
class FirstPersonWalker;

class WalkerSystem final : public EngineSystem {
 public:
  void BeforePhysicsSteps(Engine& engine) override;
  void AfterPhysicsSteps(Engine& engine, float step_fraction) override;

  void Add(FirstPersonWalker& walker);
  void Remove(FirstPersonWalker& walker);
  const std::vector<FirstPersonWalker*>& Walkers() const { return walkers_; }

 private:
  std::vector<FirstPersonWalker*> walkers_;
};

// Installs physics, the input system and the walker system (once) and returns the latter.
WalkerSystem& InstallWalkers(Engine& engine);

// Registers FirstPersonWalker and WalkerPathFollower with their scene-file names.
void RegisterWalkerComponents(ComponentRegistry& registry);

}  // namespace platform
