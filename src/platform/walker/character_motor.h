#pragma once
// CharacterMotor: moves an upright capsule through the physics world by sweeping it, instead
// of letting the solver push it about. Each physics step it
//   1. rides the ground it stood on: a moving body under the feet carries it (position and turn
//      about the vertical), so it stands still on a moving deck;
//   2. pushes itself out of anything that moved into it;
//   3. walks: sweeps along the ground, sliding along walls; a ledge up to step_height is walked
//      up, anything higher blocks; slopes up to max_slope are walked, steeper ones are walls;
//   4. keeps to the ground going down slopes and stairs (a snap down of up to step_height), or
//      falls under gravity when there is none, sliding down what is too steep to stand on.
// It keeps a small gap (skin) from every surface, so sweeps start clear of contact. Triggers,
// and bodies that take no contact response (the walker's own), are passed through.
// Units: m, s, m/s, degrees.
#include <cstdint>
#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
class SceneObject;

struct MotorSettings {
  float radius = 0.3f;                // m, of the capsule
  float height = 1.8f;                // m, end to end, caps included
  float step_height = 0.45f;          // m, highest ledge walked up; also how far it keeps to falling ground
  float max_slope = 45.0f;            // degrees, steepest ground it stands on
  float skin = 0.02f;                 // m, gap kept from surfaces
  float ground_acceleration = 30.0f;  // m/s², towards the wished velocity on the ground
  float air_acceleration = 6.0f;      // m/s², in the air
  float max_fall_speed = 40.0f;       // m/s
};

// What the motor keeps between steps; the owner may read it and reset it.
struct MotorState {
  Vec3 centre{0.0f};    // of the capsule, world
  Vec3 velocity{0.0f};  // m/s
  bool grounded = false;
  Vec3 ground_normal{0.0f, 1.0f, 0.0f};
  Ref<SceneObject> ground;  // the object it stands on, if any
};

class CharacterMotor {
 public:
  explicit CharacterMotor(PhysicsWorld& world);
  ~CharacterMotor();
  CharacterMotor(const CharacterMotor&) = delete;
  CharacterMotor& operator=(const CharacterMotor&) = delete;

  // One physics step towards wish (world, m/s, horizontal). self: the walker's own body, passed
  // through. Returns the turn about +Y (radians) that the ground gave it this step.
  float Step(MotorState& state, const Vec3& wish, float dt, const MotorSettings& settings, const RigidBody* self);

  // Forgets the ground it rode, as after a teleport.
  void Forget();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
