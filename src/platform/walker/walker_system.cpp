/*
 * Keeps the list of enabled walkers and moves each between its stepped and its drawn place around
 * a frame's physics steps. The pointers are not owned: a walker adds itself in OnEnable and must
 * leave in OnDisable.
 */
#include "platform/walker/walker_system.h"

#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/input_system.h"
#include "platform/walker/first_person_walker.h"

namespace platform {

void WalkerSystem::BeforePhysicsSteps(Engine&) {
  for (FirstPersonWalker* walker : walkers_) walker->ShowStepped();
}

void WalkerSystem::AfterPhysicsSteps(Engine&, float step_fraction) {
  for (FirstPersonWalker* walker : walkers_) walker->ShowBetweenSteps(step_fraction);
}

void WalkerSystem::Add(FirstPersonWalker& walker) {
  // A second Add is ignored, so a walker is drawn once.
  if (std::find(walkers_.begin(), walkers_.end(), &walker) == walkers_.end()) walkers_.push_back(&walker);
}

void WalkerSystem::Remove(FirstPersonWalker& walker) { std::erase(walkers_, &walker); }

WalkerSystem& InstallWalkers(Engine& engine) {
  InstallPhysics(engine);
  InputOf(engine);
  if (auto* system = engine.GetSystem<WalkerSystem>()) return *system;
  return engine.AddSystem(std::make_unique<WalkerSystem>());
}

}  // namespace platform
