// The proving ground's truck in the player's hands: the keyboard drives it, and the gear
// lever finds its gearbox.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/engine/scene_object.h"
#include "platform/ui/input.h"
#include "platform/ui/input_system.h"
#include "platform/vehicle/gear_control.h"
#include "platform/vehicle/vehicle_system.h"
#include "rig_fixture.h"
#include "support/test_support.h"

namespace vehicle_test {
namespace {

class PlayerTruck : public ProvingGround {
 protected:
  platform::Input& Keys() { return platform::InputOf(engine()).GetInput(); }
  platform::VehicleController& PlayersTruck() { return *engine().FindByPath("/Truck3")->GetComponent<platform::VehicleController>(); }
};

TEST_F(PlayerTruck, TheKeyboardDrivesTheProvingGroundsTruck) {
  auto& truck = PlayersTruck();
  Seconds(0.5);
  EXPECT_TRUE(truck.EngineRunning());
  Keys().PushKey(platform::Key::W, true);
  Seconds(4);
  EXPECT_GT(truck.SpeedKmh(), 8.0f);
  const float heading = platform::ToEulerDegrees(truck.Object().WorldRotation()).y;
  Keys().PushKey(platform::Key::RightArrow, true);
  Seconds(1.5);
  EXPECT_GT(platform::ToEulerDegrees(truck.Object().WorldRotation()).y, heading + 10.0f) << "turned right";
  Keys().PushReleaseAll();
  Keys().PushKey(platform::Key::Space, true);
  Seconds(4);
  EXPECT_LT(std::abs(truck.SpeedKmh()), 0.5f);
}

TEST_F(PlayerTruck, TheGearLeverFindsThePlayersTruckAndItsReverse) {
  auto& truck = PlayersTruck();
  auto& other = Truck("Truck4", Vec3(20.0f, 0.0f, 0.0f));  // not the player's
  EXPECT_EQ(platform::FindPlayerGearControl(engine()), static_cast<platform::GearControl*>(&truck));
  platform::GearControl& lever = *platform::FindPlayerGearControl(engine());
  lever.SetSemiAutomaticGear(true);
  lever.StartGearChange(platform::GearControl::kReverseGear);
  Keys().PushKey(platform::Key::W, true);
  Seconds(3);
  EXPECT_EQ(truck.Gear(), platform::GearControl::kReverseGear);
  EXPECT_LT(truck.SpeedKmh(), -2.0f);
  EXPECT_LT(std::abs(other.SpeedKmh()), 0.5f);
  truck.Object().SetActive(false);
  EXPECT_EQ(platform::FindPlayerGearControl(engine()), nullptr);
}

}  // namespace
}  // namespace vehicle_test

namespace vehicle_test {
namespace {

// Rebound on the KEYS page by the game itself (tests/menu/rebind_controls.script: Accelerate on
// I, Brake on K, kept across a restart), the controls drive the proving ground's truck.
TEST_F(PlayerTruck, ARebindingMadeInTheMenuDrivesTheTruck) {
  testing_support::TempDir menu_data;
  const auto run = testing_support::RunGame(CARGOHAUL_EXECUTABLE, "--headless --ad-fill never --data-dir " +
                                                                      menu_data.Path().string() + " --script " +
                                                                      REBIND_SCRIPT);
  ASSERT_EQ(run.status, 0) << run.output;
  // The same saved controls, in this game's data folder before its first frame reads them.
  std::filesystem::copy_file(menu_data.Path() / "controls.json", harness.DataDir() / "controls.json");
  auto& truck = PlayersTruck();
  Seconds(0.5);
  ASSERT_TRUE(truck.EngineRunning());
  Keys().PushKey(platform::Key::W, true);  // no longer the throttle
  Seconds(2);
  EXPECT_LT(std::abs(truck.SpeedKmh()), 0.5f);
  Keys().PushReleaseAll();
  Keys().PushKey(platform::Key::I, true);
  Seconds(4);
  EXPECT_GT(truck.SpeedKmh(), 8.0f);
  Keys().PushReleaseAll();
  Keys().PushKey(platform::Key::K, true);
  Seconds(4);
  EXPECT_LT(truck.SpeedKmh(), 1.0f);
}

}  // namespace
}  // namespace vehicle_test
