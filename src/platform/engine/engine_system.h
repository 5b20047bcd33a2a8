#pragma once
// A platform kind that takes part in the frame loop (input, physics, tweens, audio, rendering).
// The engine owns its systems and calls each phase in this order every frame:
//   Input → (components' Update, routines) → per physics step: PhysicsStep after FixedUpdate →
//   (LateUpdate) → Animate → Audio → Render.
namespace platform {

class Engine;
class SceneObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void Input(Engine&) {}
  virtual void PhysicsStep(Engine&, float /*step_seconds*/) {}
  // Around a frame's physics steps (also when it takes none). step_fraction (0..1) is how far
  // the frame's time has run into the next step: what drawing may interpolate by.
  virtual void BeforePhysicsSteps(Engine&) {}
  virtual void AfterPhysicsSteps(Engine&, float /*step_fraction*/) {}
  virtual void Animate(Engine&) {}
  virtual void Audio(Engine&) {}
  virtual void Render(Engine&) {}
  // Called before an object (and then each of its children) is freed.
  virtual void ObjectDestroyed(SceneObject&) {}
};

}  // namespace platform
