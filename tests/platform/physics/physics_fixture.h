#pragma once
// A physics world on the test engine, and helpers that build small scenes in code.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "support/test_support.h"

namespace physics_test {

using platform::Vec3;

// Writes down every contact report its object receives, with the physics step it came in.
class ContactLog : public platform::Component {
 public:
  struct Entry {
    std::string kind;
    std::string other;
    std::uint64_t step;
  };
  std::vector<Entry> entries;

  int Count(const std::string& kind) const;
  std::vector<std::uint64_t> Steps(const std::string& kind) const;

  void OnCollisionEnter(const platform::ContactEvent& e) override { Add("collision", e); }
  void OnTriggerEnter(const platform::ContactEvent& e) override { Add("enter", e); }
  void OnTriggerStay(const platform::ContactEvent& e) override { Add("stay", e); }
  void OnTriggerExit(const platform::ContactEvent& e) override { Add("exit", e); }

 private:
  void Add(const std::string& kind, const platform::ContactEvent& e);
};

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture();

  platform::Engine& engine() { return harness.engine(); }
  platform::PhysicsWorld& world() { return *physics; }
  // Runs frames until this many more physics steps have been taken.
  void Steps(int count);

  platform::SceneObject& Object(const std::string& name, Vec3 position = Vec3(0.0f),
                                platform::SceneObject* parent = nullptr);
  platform::BoxCollider& Box(platform::SceneObject& o, Vec3 size, bool trigger = false);
  platform::RigidBody& Body(platform::SceneObject& o, float mass, bool gravity = true);
  // A static floor whose top is at y = 0.
  platform::SceneObject& Floor();

  testing_support::EngineHarness harness;
  platform::PhysicsWorld* physics = nullptr;
};

}  // namespace physics_test
