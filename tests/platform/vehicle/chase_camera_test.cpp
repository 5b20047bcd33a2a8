// A chase camera without a target takes the vehicle the player drives.
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "support/test_support.h"

namespace {

using platform::SceneObject;

class ChaseTarget : public ::testing::Test {
 protected:
  // Physics and vehicles are installed before a test creates its first body or vehicle.
  ChaseTarget() {
    platform::InstallPhysics(engine());
    platform::InstallVehicles(engine());
  }
  platform::Engine& engine() { return harness.engine(); }
  platform::VehicleController& Vehicle(const std::string& name, bool player, bool active = true) {
    SceneObject& o = engine().CreateObject(name);
    // Set before the components are added, so an inactive vehicle isn't briefly active with them.
    o.SetActive(active);
    o.AddComponent<platform::RigidBody>().SetKinematic(true);
    auto& vehicle = o.AddComponent<platform::VehicleController>();
    vehicle.SetPlayerControlled(player);
    return vehicle;
  }
  platform::ChaseCamera& Camera(bool active = true) {
    SceneObject& o = engine().CreateObject("ChaseCamera");
    o.SetActive(active);
    return o.AddComponent<platform::ChaseCamera>();
  }
  testing_support::EngineHarness harness;
};

TEST_F(ChaseTarget, TakesTheActivePlayerVehicleWhenEnabled) {
  Vehicle("Traffic", false);
  Vehicle("Hidden", true, false);
  auto& player = Vehicle("Player", true);
  // No frame runs before this check: the camera has to pick its target as it is added, which is
  // why the vehicles are made first.
  EXPECT_EQ(Camera().Target(), &player.Object());
}

TEST_F(ChaseTarget, WaitsForAPlayerVehicleAndKeepsAGivenTarget) {
  auto& hidden = Vehicle("Truck", true, false);
  auto& camera = Camera();
  // The only player vehicle is inactive, so there is nothing to take yet and the camera has to go
  // on looking.
  harness.Frames(2);
  EXPECT_EQ(camera.Target(), nullptr);
  hidden.Object().SetActive(true);
  harness.Frames(1);
  EXPECT_EQ(camera.Target(), &hidden.Object());

  SceneObject& other = engine().CreateObject("Other");
  camera.SetTarget(&other);
  // Switching off and on is when a camera without a target would look for one. The truck is still
  // an active player vehicle, so a new search would replace the given target.
  camera.Object().SetActive(false);
  camera.Object().SetActive(true);
  harness.Frames(1);
  EXPECT_EQ(camera.Target(), &other);
}

}  // namespace
