// Cargo: every load rests on its carrier, stays on through ordinary driving and comes off in a
// hard swerve or a roll.
#include <gtest/gtest.h>

#include <cmath>

#include "flow_fixture.h"
#include "platform/physics/rigid_body.h"

namespace flow_test {
namespace {

struct Bed {
  float top, front, back, half_width;
};

class Cargo : public FlowWorld {
 protected:
  // The carrier's load space, as tools/scenes/cargo_panels.py lays loads on it.
  Bed BedOf(const std::string& carrier) const {
    for (const auto& truck : catalogue["trucks"])
      if (truck["name"] == carrier) {
        const float length = truck["length"], cab = truck["cabLength"], radius = truck["wheelRadius"];
        return Bed{radius + 1.05f, length / 2 - cab - 0.3f, -length / 2, truck["width"].get<float>() / 2};
      }
    for (const auto& trailer : catalogue["trailers"])
      if (trailer["name"] == carrier) {
        const float length = trailer["length"];
        return Bed{trailer["deckHeight"].get<float>() + 0.4f, length / 2 - 0.3f, -length / 2,
                   trailer["width"].get<float>() / 2};
      }
    ADD_FAILURE() << "no carrier " << carrier;
    return {};
  }

  // A truck with this load on its bed, engine running, driven by the test.
  platform::VehicleController& LoadedTruck(const std::string& truck, const std::string& load) {
    auto json = TruckJson(truck, Vec3(0.0f, 0.0f, -150.0f));
    json["children"].push_back(nlohmann::json{{"name", "Cargo"}, {"children", {LoadJson(truck, load)}}});
    auto& object = Spawn(json);
    auto* controller = object.GetComponent<platform::VehicleController>();
    controller->SetPlayerControlled(false);
    controller->StartEngine();
    return *controller;
  }

  std::vector<platform::SceneObject*> Items(platform::SceneObject& carrier) {
    std::vector<platform::SceneObject*> out;
    for (auto* load : carrier.FindChild("Cargo")->Children())
      for (auto* item : load->Children()) out.push_back(item);
    return out;
  }

  // Items still on the bed: above its top and over its area, in the carrier's frame.
  int ItemsOn(platform::SceneObject& carrier, const Bed& bed) {
    int on = 0;
    for (auto* item : Items(carrier)) {
      const Vec3 p = carrier.InverseTransformPoint(item->WorldPosition());
      on += p.y > bed.top && p.z < bed.front + 0.5f && p.z > bed.back - 0.1f && std::abs(p.x) < bed.half_width + 0.1f;
    }
    return on;
  }

  // Holds a speed (km/h) with the pedals while steering, for this long.
  void Drive(platform::VehicleController& truck, float kmh, float steer, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      const float error = kmh - truck.SpeedKmh();
      truck.SetInput(platform::VehicleInput{std::clamp(error * 0.3f, 0.0f, 1.0f), std::clamp(-error * 0.1f, 0.0f, 0.5f),
                                            steer, false});
      Frames(1);
    }
  }
  // The brake held down until the truck stands, as the HUD's brake button or the keyboard do.
  void Stop(platform::VehicleController& truck) {
    truck.SetInput(platform::VehicleInput{0.0f, 1.0f, 0.0f, false});
    for (int i = 0; i < 600 && std::abs(truck.SpeedKmh()) > 0.3f; ++i) Frames(1);
    truck.SetInput(platform::VehicleInput{0.0f, 0.0f, 0.0f, true});
    Seconds(1.0);
  }
};

struct LoadCase {
  const char* truck;
  const char* load;
};

const LoadCase kTruckLoads[] = {{"Truck1", "Crates"}, {"Truck1", "Barrels"}, {"Truck1", "Bricks"},
                                {"Truck2", "HayBales"}, {"Truck2", "Pipes"}, {"Truck2", "Tyres"}};

TEST_F(Cargo, EveryTruckLoadRestsOnTheBedAndStaysOnThroughOrdinaryDriving) {
  for (const auto& c : kTruckLoads) {
    SCOPED_TRACE(std::string(c.truck) + " " + c.load);
    auto& truck = LoadedTruck(c.truck, c.load);
    const Bed bed = BedOf(c.truck);
    Seconds(1.0);
    const int items = static_cast<int>(Items(truck.Object()).size());
    ASSERT_GT(items, 0);
    EXPECT_EQ(ItemsOn(truck.Object(), bed), items) << "settled on the bed";
    Drive(truck, 30.0f, 0.0f, 10.0);
    EXPECT_GT(truck.SpeedKmh(), 25.0f);
    Drive(truck, 30.0f, 0.25f, 8.0);  // a bend of some 50 m radius
    Stop(truck);
    Drive(truck, 15.0f, 0.0f, 5.0);
    Drive(truck, 15.0f, 1.0f, 6.0);   // round a corner at full lock
    Stop(truck);
    EXPECT_LT(std::abs(truck.SpeedKmh()), 1.0f);
    EXPECT_EQ(ItemsOn(truck.Object(), bed), items) << "still all on";
    engine().Destroy(truck.Object());
    Frames(2);
  }
}

TEST_F(Cargo, AHardSwerveThrowsSomeOfTheLoadOff) {
  for (const auto& c : kTruckLoads) {
    SCOPED_TRACE(std::string(c.truck) + " " + c.load);
    auto& truck = LoadedTruck(c.truck, c.load);
    const Bed bed = BedOf(c.truck);
    Seconds(1.0);
    const int items = static_cast<int>(Items(truck.Object()).size());
    // Full lock one way and the other at 40 km/h: the truck keeps its wheels, the load does not.
    Drive(truck, 40.0f, 0.0f, 15.0);
    Drive(truck, 40.0f, -1.0f, 1.2);
    Drive(truck, 40.0f, 1.0f, 1.2);
    Stop(truck);
    EXPECT_GT(truck.Object().Up().y, 0.95f) << "upright";
    EXPECT_LT(ItemsOn(truck.Object(), bed), items);
    engine().Destroy(truck.Object());
    Frames(2);
  }
}

TEST_F(Cargo, ARollSpillsTheWholeLoad) {
  auto& truck = LoadedTruck("Truck1", "Crates");
  Seconds(1.0);
  truck.Object().SetWorldRotation(platform::EulerDegrees(Vec3(0.0f, 0.0f, 80.0f)));
  truck.Object().SetWorldPosition(truck.Object().WorldPosition() + Vec3(0.0f, 1.5f, 0.0f));
  Seconds(4.0);
  EXPECT_EQ(ItemsOn(truck.Object(), BedOf("Truck1")), 0);
}

}  // namespace
}  // namespace flow_test
