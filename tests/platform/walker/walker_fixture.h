#pragma once
// A physics world with one first-person walker on the test engine, and the pieces of small
// courses built in code: floors, boxes, ramps, platforms.
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/walker/first_person_walker.h"
#include "platform/walker/walker_system.h"
#include "support/test_support.h"

namespace walker_test {

using platform::Vec3;

class WalkerWorld {
 public:
  WalkerWorld();

  platform::Engine& GetEngine() { return harness.engine(); }
  platform::PhysicsWorld& World() { return *physics; }
  // Runs frames (1/60 s) until this many more physics steps have been taken.
  void Steps(int count);
  void Seconds(double seconds) { harness.Seconds(seconds); }

  // The walker: feet at its origin, a 0.3 m by 1.8 m capsule, the head at 1.6 m.
  platform::FirstPersonWalker& Walker(Vec3 feet, float yaw_degrees = 0.0f);
  platform::SceneObject& WalkerObject() { return walker->Object(); }
  Vec3 Feet() { return walker->Object().WorldPosition(); }
  // Walks towards a world direction for a while, then stops wishing.
  void Walk(Vec3 direction, double seconds);

  // A static box by its centre and full size, turned by Euler degrees.
  platform::SceneObject& StaticBox(const std::string& name, Vec3 centre, Vec3 size, Vec3 euler = Vec3(0.0f));
  // A static floor whose top is at y = 0.
  platform::SceneObject& Floor();
  // A static ramp rising along +Z at the given angle, its low edge at z = 0 on the floor.
  platform::SceneObject& Ramp(float degrees, float length = 20.0f);
  // The height of that ramp's surface above z.
  static float RampHeight(float degrees, float z);

  testing_support::EngineHarness harness;
  platform::PhysicsWorld* physics = nullptr;
  platform::FirstPersonWalker* walker = nullptr;
};

}  // namespace walker_test
