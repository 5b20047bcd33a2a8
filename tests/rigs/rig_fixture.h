#pragma once
// The proving ground on the test engine, with helpers to place any rig on it (as a prefab
// reference, the way scenes do) and couple them.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "support/test_support.h"

namespace vehicle_test {

using platform::Vec3;

// Landmarks of content/scenes/ProvingGround.json (tools/scenes/proving_ground.py), world positions.
struct ProvingGroundLayout {
  static constexpr float kHillX = 40.0f;          // centre line of the hill lane
  static constexpr float kHillTopY = 10.42f;      // plateau height, m
  static constexpr float kBumpsX = -40.0f;        // bump course lane
  static constexpr float kParkingZ = 120.0f;      // centre of the zone across the strip
  static constexpr float kStripLength = 1700.0f;  // m of flat strip from z = -100
};

// The platform components, the rig prefabs, and an engine that drives them headless.
void InstallRigs(platform::Engine& engine);

class ProvingGround : public ::testing::Test {
 protected:
  ProvingGround();

  platform::Engine& engine() { return harness.engine(); }
  platform::PhysicsWorld& world() { return *engine().GetSystem<platform::PhysicsWorld>(); }
  void Seconds(double s) { harness.Seconds(s); }

  // Removes the scene's own rig, so a test drives only its own.
  void ClearScene();
  platform::VehicleController& Truck(const std::string& name, Vec3 position, float yaw = 0.0f);
  // A trailer standing so that the coupling point for `truck` is `gap` m behind its coupling;
  // that point is shown. children: added under the trailer (a load, say).
  platform::SceneObject& TrailerBehind(const std::string& trailer, platform::VehicleController& truck, float gap,
                                       const nlohmann::json& children = nlohmann::json::array());
  // The platform's hitch on the truck's coupling, set for this truck's anchor.
  platform::TrailerHitch& Hitch(platform::VehicleController& truck);
  platform::SceneObject& Spawn(const nlohmann::json& object);

  testing_support::EngineHarness harness;
  nlohmann::json catalogue;
};

}  // namespace vehicle_test
