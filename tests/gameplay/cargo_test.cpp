// Cargo: every load stands on its carrier and rides lashed through ordinary driving, adding its
// weight to the rig; a hard swerve breaks the lashing and the loose pieces shift, and off a
// flatbed or out of a rolled truck they fall.
#include <gtest/gtest.h>

#include <cmath>

#include "flow_fixture.h"
#include "gameplay/cargo_lashing.h"
#include "platform/physics/rigid_body.h"
#include "rigs/rig_builder.h"

namespace flow_test {
namespace {

using platform::SceneObject;

constexpr float kHeadboard = 1.3f;  // m: the load space's height, to the top of the headboard

// The inside of a carrier's load space, in its own frame, as the rig builder makes it.
struct Bed {
  float top, front, back, half_width;
};

Bed BedOf(const nlohmann::json& catalogue, const std::string& carrier) {
  for (const auto& truck : catalogue["trucks"])
    if (truck["name"] == carrier) {
      const float length = truck["length"], cab = truck["cabLength"], radius = truck["wheelRadius"];
      return Bed{radius + 0.71f, length / 2 - cab - 0.2f, -length / 2, truck["width"].get<float>() / 2};
    }
  const auto& trailer = rigs::FindRigModel(catalogue, "trailers", carrier);
  const float length = trailer["length"];
  return Bed{trailer["deckHeight"].get<float>() + 0.4f, length / 2, -length / 2, trailer["width"].get<float>() / 2};
}

// A load on its carrier: where each piece stood when it was shown, and where it is now.
struct Load {
  SceneObject* carrier;
  SceneObject* group;
  Bed bed;
  std::vector<Vec3> start;

  Load(SceneObject& carrier_object, SceneObject& load, const Bed& b) : carrier(&carrier_object), group(&load), bed(b) {
    for (auto* piece : load.Children()) start.push_back(Local(*piece));
  }
  Vec3 Local(const SceneObject& piece) const { return carrier->InverseTransformPoint(piece.WorldPosition()); }
  int Pieces() const { return static_cast<int>(group->ChildCount()); }
  int OnBoard() const {
    int on = 0;
    for (auto* piece : group->Children()) {
      const Vec3 p = Local(*piece);
      on += p.y > bed.top && p.y < bed.top + kHeadboard && p.z < bed.front && p.z > bed.back && std::abs(p.x) < bed.half_width;
    }
    return on;
  }
  float Shift() const {
    float most = 0.0f;
    const auto pieces = group->Children();
    for (std::size_t i = 0; i < pieces.size(); ++i) most = std::max(most, glm::length(Local(*pieces[i]) - start[i]));
    return most;
  }
  CargoLashing& Lashing() const { return *group->GetComponent<CargoLashing>(); }
};

class Cargo : public FlowLevel {
 protected:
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
  // A town's worth of driving: away to 30 km/h, a long bend, a stop, a corner at full lock, a stop.
  void OrdinaryDriving(platform::VehicleController& truck) {
    Drive(truck, 30.0f, 0.0f, 12.0);
    EXPECT_GT(truck.SpeedKmh(), 20.0f);
    Drive(truck, 30.0f, 0.2f, 8.0);
    Stop(truck);
    Drive(truck, 15.0f, 0.0f, 6.0);
    Drive(truck, 15.0f, 1.0f, 6.0);
    Stop(truck);
  }
  // Full lock one way and the other at 40 km/h.
  void HardSwerve(platform::VehicleController& truck) {
    Drive(truck, 40.0f, 0.0f, 15.0);
    Drive(truck, 40.0f, -1.0f, 1.2);
    Drive(truck, 40.0f, 1.0f, 1.2);
    Stop(truck);
  }

  // Opens the level with truck 1 or 2 and loads entry `entry` of its cargo list.
  Load LoadTruck(int truck, int entry) {
    Open({LevelMode::Hill, 1, truck, 1});
    Frames(2);
    Player().StartEngine();
    Level().SelectCargo(entry);
    auto& list = truck == 1 ? Level().Truck1Cargo : Level().Truck2Cargo;
    Seconds(1.0);
    Vehicle(truck).SetPlayerControlled(false);
    return Load(Truck(truck), *list[static_cast<std::size_t>(entry)], BedOf(catalogue, "Truck" + std::to_string(truck)));
  }
  // Opens the level with the truck backed right up to the trailer, couples and loads.
  Load LoadTrailer(int truck, int trailer, int entry) {
    Open({LevelMode::Hill, 1, truck, trailer});
    Frames(2);
    StandWithinReach(truck, trailer);
    Player().StartEngine();
    Seconds(2.0);
    EXPECT_TRUE(Player().IsTrailerAttached);
    Level().SelectCargo(entry);
    const std::vector<platform::Ref<SceneObject>>* lists[] = {&Level().Trailer1Cargo, &Level().Trailer2Cargo,
                                                                &Level().Trailer3Cargo};
    Seconds(1.0);
    Vehicle(truck).SetPlayerControlled(false);
    return Load(Trailer(trailer), *(*lists[trailer - 1])[static_cast<std::size_t>(entry)], BedOf(catalogue, "Trailer" + std::to_string(trailer)));
  }
};

struct Entry {
  int truck, trailer, entry;  // trailer 0: the truck's own bed
};

void PrintTo(const Entry& e, std::ostream* os) {
  *os << "Truck" << e.truck;
  if (e.trailer) *os << " Trailer" << e.trailer;
  *os << " entry " << e.entry;
}

std::string EntryName(const ::testing::TestParamInfo<Entry>& info) {
  const Entry& e = info.param;
  return (e.trailer ? "Trailer" + std::to_string(e.trailer) : "Truck" + std::to_string(e.truck)) + "Entry" +
         std::to_string(e.entry);
}

class EveryLoad : public Cargo, public ::testing::WithParamInterface<Entry> {
 protected:
  Load Loaded() {
    const Entry e = GetParam();
    return e.trailer ? LoadTrailer(e.truck, e.trailer, e.entry) : LoadTruck(e.truck, e.entry);
  }
};

TEST_P(EveryLoad, StandsOnItsCarrierAndRidesLashedThroughOrdinaryDriving) {
  auto* carrier_body = [&] {
    const Entry e = GetParam();
    return (e.trailer ? Trailer(e.trailer) : Truck(e.truck)).GetComponent<platform::RigidBody>();
  }();
  const float empty_mass = carrier_body->Mass();
  Load load = Loaded();
  ASSERT_GT(load.Pieces(), 0);
  EXPECT_TRUE(load.group->ActiveSelf());
  EXPECT_EQ(load.OnBoard(), load.Pieces()) << "standing on the bed";
  float pieces_mass = 0.0f;
  for (auto* piece : load.group->Children()) {
    EXPECT_TRUE(piece->CompareTag("Cargo"));
    pieces_mass += piece->GetComponent<platform::RigidBody>()->Mass();
  }
  EXPECT_FLOAT_EQ(carrier_body->Mass(), empty_mass + pieces_mass) << "the rig carries the load's weight";

  OrdinaryDriving(Vehicle(GetParam().truck));
  EXPECT_TRUE(load.Lashing().IsLashed);
  EXPECT_EQ(load.OnBoard(), load.Pieces());
  EXPECT_LT(load.Shift(), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Loads, EveryLoad,
                         ::testing::Values(Entry{1, 0, 0}, Entry{1, 0, 1}, Entry{1, 0, 2}, Entry{2, 0, 0}, Entry{2, 0, 1},
                                           Entry{2, 0, 2}, Entry{3, 1, 0}, Entry{3, 1, 1}, Entry{3, 1, 2}, Entry{4, 2, 0},
                                           Entry{4, 2, 1}, Entry{4, 2, 2}, Entry{5, 3, 0}, Entry{5, 3, 1}, Entry{5, 3, 2}),
                         EntryName);

class RoughDriving : public EveryLoad {};

TEST_P(RoughDriving, AHardSwerveBreaksTheLashingAndTheLoadShifts) {
  Load load = Loaded();
  HardSwerve(Vehicle(GetParam().truck));
  EXPECT_FALSE(load.Lashing().IsLashed);
  EXPECT_EQ(engine().Log().Count("Cargo shifted"), 1u);
  EXPECT_GT(load.Shift(), 0.1f);
  EXPECT_GT(Truck(GetParam().truck).Up().y, 0.95f) << "the truck kept its wheels";
  // A flatbed has nothing to hold a loose load.
  if (GetParam().trailer == 1) {
    EXPECT_LT(load.OnBoard(), load.Pieces());
  }
}

INSTANTIATE_TEST_SUITE_P(Loads, RoughDriving,
                         ::testing::Values(Entry{1, 0, 0}, Entry{2, 0, 1}, Entry{3, 1, 0}, Entry{4, 2, 1}, Entry{5, 3, 2}),
                         EntryName);

TEST_F(Cargo, ARolledTruckSpillsItsWholeLoad) {
  Load load = LoadTruck(1, 0);
  Truck(1).SetWorldRotation(platform::EulerDegrees(Vec3(0.0f, 0.0f, 110.0f)));
  Truck(1).SetWorldPosition(Truck(1).WorldPosition() + Vec3(0.0f, 2.0f, 0.0f));
  Seconds(4.0);
  EXPECT_FALSE(load.Lashing().IsLashed);
  EXPECT_EQ(load.OnBoard(), 0);
}

TEST_F(Cargo, AHiddenLoadWeighsNothing) {
  auto* body = Truck(2).GetComponent<platform::RigidBody>();
  const float empty = body->Mass();
  Load load = LoadTruck(2, 2);
  EXPECT_GT(body->Mass(), empty);
  load.group->SetActive(false);
  EXPECT_FLOAT_EQ(body->Mass(), empty);
}

}  // namespace
}  // namespace flow_test
