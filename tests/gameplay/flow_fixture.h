#pragma once
// Small level-like worlds for the coupling, cargo and contact tests: flat ground, rigs from
// the rig catalogue, and the game's components registered so that scene text can name them.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/test_support.h"

namespace flow_test {

using platform::Vec3;

class FlowWorld : public ::testing::Test {
 protected:
  FlowWorld();

  platform::Engine& engine() { return harness.engine(); }
  platform::PhysicsWorld& world() { return *engine().GetSystem<platform::PhysicsWorld>(); }
  void Seconds(double s) { harness.Seconds(s); }
  void Frames(int n) { harness.Frames(n); }
  // Runs frames until this many more physics steps have been taken.
  void Steps(int count);

  // Objects from scene-file text (one object entry), added to the running scene.
  platform::SceneObject& Spawn(const nlohmann::json& object);
  // A rig model as the level uses it, at a place on the ground.
  nlohmann::json TruckJson(const std::string& name, Vec3 position, float yaw = 0.0f) const;
  nlohmann::json TrailerJson(const std::string& name, Vec3 position, float yaw, const std::string& shown_point) const;
  // A load prefab (content/prefabs/cargo/<carrier>/<load>.json), shown.
  nlohmann::json LoadJson(const std::string& carrier, const std::string& load) const;

  testing_support::EngineHarness harness;
  nlohmann::json catalogue;
};

// The engine's log holds this line how many times.
std::size_t LogCount(platform::Engine& engine, const std::string& line);

}  // namespace flow_test
