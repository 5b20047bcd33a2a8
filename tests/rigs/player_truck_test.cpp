// The proving ground's truck in the player's hands: the keyboard drives it, and the gear
// lever finds its gearbox.
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/ui/input.h"
#include "platform/ui/input_system.h"
#include "platform/vehicle/gear_control.h"
#include "platform/vehicle/vehicle_system.h"
#include "rig_fixture.h"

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
