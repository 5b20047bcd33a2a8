// Driving on the proving ground: engine start, top speed by power, the hill, reverse,
// neutral, where the wheels sit, wheels through a trigger, indicators, the engine sound and the chase camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/transmission.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "rig_fixture.h"

namespace vehicle_test {
namespace {

using platform::VehicleInput;

// Drives catalogue trucks on the proving ground by setting their inputs directly, letting
// simulated time pass, and then checking speed, position, gear, wheel poses, sound, indicators or
// the camera. Input set once stays in force until the next SetInput, so a test only advances time
// between changes. Throttle moves nothing until StartEngine has been called. Tests that need
// several trucks in turn destroy each one before spawning the next on the same ground.
class Driving : public ProvingGround {
 protected:
  // /ChaseCamera has to survive this clearing, because the camera test looks it up afterwards.
  Driving() { ClearScene(); }
  // Full throttle for a while; the highest speed reached (km/h).
  float TopSpeed(platform::VehicleController& truck, double seconds) {
    // Speed is signed, negative in reverse, so a truck that only rolls backwards reports 0.
    float top = 0.0f;
    truck.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
    // Ten samples a simulated second: 45.0 s gives 450. A peak between two samples is missed,
    // which the callers' margins of several km/h absorb.
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
      Seconds(0.1);
      top = std::max(top, truck.SpeedKmh());
    }
    return top;
  }
};

TEST_F(Driving, TheEngineIsOffUntilStarted) {
  auto& truck = Truck("Truck1", Vec3(0.0f));
  // Set before the engine starts and not repeated, so the speed at the end also shows that a
  // throttle already held takes effect at StartEngine.
  truck.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
  Seconds(3);
  EXPECT_FALSE(truck.EngineRunning());
  EXPECT_LT(std::abs(truck.SpeedKmh()), 0.5f);
  EXPECT_FLOAT_EQ(truck.EngineSoundPitch(), 0.0f);
  truck.StartEngine();
  Seconds(3);
  EXPECT_GT(truck.SpeedKmh(), 5.0f);
}

TEST_F(Driving, TopSpeedGrowsWithPowerAndEveryTruckClimbsTheHill) {
  float previous = 0.0f;
  for (const auto& model : catalogue["trucks"]) {
    const std::string name = model["name"];
    SCOPED_TRACE(name);
    auto& truck = Truck(name, Vec3(0.0f, 0.0f, -80.0f));
    truck.StartEngine();
    const float top = TopSpeed(truck, 45.0);
    // The catalogue has to list trucks from slowest to fastest: after one that reached 80 km/h,
    // the next must pass 85. The first is measured against 0.
    EXPECT_GT(top, previous + 5.0f);
    // Ten per cent either way of the catalogue figure: a topSpeed of 90 accepts 81 to 99.
    EXPECT_NEAR(top, model["topSpeed"].get<float>(), model["topSpeed"].get<float>() * 0.1f);
    previous = top;
    engine().Destroy(truck.Object());

    auto& climber = Truck(name, Vec3(ProvingGroundLayout::kHillX, 0.0f, -15.0f));
    climber.StartEngine();
    climber.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
    bool onTop = false;
    // At most 40 s of climbing, ending early once the truck's origin is within half a metre of the
    // hilltop's height.
    for (int i = 0; i < 400 && !onTop; ++i) {
      Seconds(0.1);
      onTop = climber.Object().WorldPosition().y > ProvingGroundLayout::kHillTopY - 0.5f;
    }
    EXPECT_TRUE(onTop);
    engine().Destroy(climber.Object());
    harness.Frames(1);
  }
}

// A loose crate, riding on friction alone.
nlohmann::json Crate(Vec3 at) {
  // nlohmann/json makes an object of a braced list whose elements are all pairs starting with a
  // string, and an array of other lists. The extra brace level around the components is what makes
  // them an array.
  return {{"name", "Crate"},
          {"position", {at.x, at.y, at.z}},
          {"components",
           {{{"type", "RigidBody"}, {"mass", 200}},
            {{"type", "BoxCollider"}, {"size", {1.0f, 1.0f, 1.0f}}, {"friction", 0.9f}}}}};
}

// A query between frames (the chase camera's ray) sees bodies drawn between their steps.
// Far from the origin, float rounding then puts a chassis collider a hair off its body; that
// must not rebuild the body at the drawn pose, which set the truck back every frame: a loaded
// truck there drives as far as near the origin.
TEST_F(Driving, ALoadedTruckFarFromTheOriginDrivesAsFarAsNearIt) {
  // Returns the straight-line distance covered in 8 s of full throttle on a fresh floor around the
  // centre. Floor and truck are removed at the end, so the second run starts under the same
  // conditions as the first.
  auto covered = [&](Vec3 centre) {
    // One metre thick and centred at -0.5, so its top is at y = 0 whatever centre.y says.
    auto& ground = Spawn({{"name", "Flat"},
                          {"position", {centre.x, -0.5f, centre.z}},
                          {"components", {{{"type", "BoxCollider"}, {"size", {300, 1, 300}}}}}});
    // Starts 100 m from the middle of a 300 m floor, heading nearly along +X, which leaves about
    // 250 m of floor ahead. Spawned directly rather than through Truck, to hang the crate on it as
    // a child.
    auto& truck = *Spawn({{"prefab", "rigs/Truck1"},
                          {"position", {centre.x - 100.0f, 0.6f, centre.z}},
                          {"rotation", {0.0f, 88.0f, 0.0f}},
                          {"children", {Crate(Vec3(0.0f, 2.07f, -1.2f))}}})
                       .GetComponent<platform::VehicleController>();
    truck.SetPlayerControlled(false);
    truck.StartEngine();
    Seconds(1.0);
    // Taken after a second of settling, so the drop from 0.6 m does not count as distance.
    const Vec3 from = truck.Object().WorldPosition();
    truck.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
    for (int frame = 0; frame < 8 * 60; ++frame) {
      harness.Frames(1);
      // The hit is ignored; asking between frames is the point. The ray starts 5 m above the truck
      // and runs down through it.
      world().Raycast(truck.Object().WorldPosition() + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f);
    }
    const float distance = glm::distance(truck.Object().WorldPosition(), from);
    engine().Destroy(truck.Object());
    engine().Destroy(ground);
    Seconds(0.1);
    return distance;
  };
  const float near = covered(Vec3(100.0f, 0.0f, 0.0f));
  const float far = covered(Vec3(-400.0f, 0.0f, -2400.0f));
  // Without this floor, two trucks equally stuck would pass the comparison below.
  EXPECT_GT(near, 40.0f);
  EXPECT_NEAR(far, near, near * 0.05f);
}

// Each wheel object sits under its mount, down by what the suspension left of its travel, turned
// by the steering and spun about its axle: near the origin and far from it alike.
TEST_F(Driving, EachWheelSitsUnderItsMountSteeredAndSpinningNearAndFarOut) {
  for (const Vec3 centre : {Vec3(0.0f, 0.0f, 100.0f), Vec3(-400.0f, 0.0f, -2400.0f)}) {
    SCOPED_TRACE(centre.z);
    auto& ground = Spawn({{"name", "Flat"},
                          {"position", {centre.x, -0.5f, centre.z}},
                          {"components", {{{"type", "BoxCollider"}, {"size", {300, 1, 300}}}}}});
    auto& truck = Truck("Truck2", centre + Vec3(0.0f, 0.6f, 0.0f), 30.0f);
    // Mounts are kept in the truck's own space and read before time runs, because the suspension
    // moves the wheel objects afterwards.
    std::vector<Vec3> mounts;
    for (auto& wheel : truck.Wheels()) mounts.push_back(truck.Object().InverseTransformPoint(wheel->Object().WorldPosition()));
    truck.StartEngine();
    truck.SetInput(VehicleInput{0.6f, 0.0f, 0.5f, false});
    Seconds(2.0);
    // A standing truck would leave the spin unproved, so the test stops here.
    ASSERT_GT(truck.SpeedKmh(), 5.0f);
    int steered = 0;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
      const platform::VehicleWheel& wheel = *truck.Wheels()[i];
      const platform::WheelState& state = wheel.State();
      const Vec3 at = truck.Object().InverseTransformPoint(wheel.Object().WorldPosition());
      // Added to the mount's height: with a rest length of 0.5 and a present length of 0.4, the
      // wheel is expected 0.1 above its mount position.
      const float drop = wheel.Settings().suspension_rest_length - state.suspension_length;
      EXPECT_NEAR(at.x, mounts[i].x, 1e-3f);
      EXPECT_NEAR(at.y, mounts[i].y + drop, 1e-3f);
      EXPECT_NEAR(at.z, mounts[i].z, 1e-3f);
      // The right-hand factor acts first: the wheel spins about its own axle, then the steering
      // turns the result. Swapped, the spin would tilt the steering axis.
      const platform::Quat expected = glm::angleAxis(state.steer_angle, Vec3(0, 1, 0)) * glm::angleAxis(state.rotation, Vec3(1, 0, 0));
      const platform::Quat seen = glm::inverse(truck.Object().WorldRotation()) * wheel.Object().WorldRotation();
      // A quaternion and its negative are the same rotation, hence the absolute value. The dot
      // product is the cosine of half the angle between them, so this allows about half a degree.
      EXPECT_GT(std::abs(glm::dot(expected, seen)), 1.0f - 1e-5f) << "wheel " << i;
      // Adds one for a steered wheel turned by more than 0.05 rad, about 3 degrees.
      steered += wheel.Settings().steered && std::abs(state.steer_angle) > 0.05f;
    }
    EXPECT_EQ(steered, 2);
    engine().Destroy(truck.Object());
    engine().Destroy(ground);
    Seconds(0.1);
  }
}

TEST_F(Driving, WheelsKeepTheRoadThroughATriggerZone) {
  auto& truck = Truck("Truck3", Vec3(0.0f, 0.0f, ProvingGroundLayout::kParkingZ - 40.0f));
  truck.StartEngine();
  truck.SetInput(VehicleInput{0.5f, 0.0f, 0.0f, false});
  Seconds(1);
  int inside = 0, lifted = 0;
  for (int i = 0; i < 600 && truck.Object().WorldPosition().z < ProvingGroundLayout::kParkingZ + 20.0f; ++i) {
    harness.Frames(1);
    // Counts frames with the truck's origin within 10 m of the zone's centre, and among them those
    // with at least one wheel off the ground.
    if (std::abs(truck.Object().WorldPosition().z - ProvingGroundLayout::kParkingZ) < 10.0f) {
      ++inside;
      lifted += truck.WheelsInContact() < static_cast<int>(truck.Wheels().size());
    }
  }
  // Guards against a truck that never got there, for which zero lifted frames would prove nothing.
  EXPECT_GT(inside, 30);
  EXPECT_EQ(lifted, 0);
}

TEST_F(Driving, ReverseGearDrivesBackwards) {
  auto& truck = Truck("Truck4", Vec3(0.0f));
  truck.StartEngine();
  // Semi-automatic first, so that the gear asked for next is kept while the throttle is held.
  truck.SetSemiAutomaticGear(true);
  truck.StartGearChange(platform::Transmission::kReverse);
  // The throttle stays positive in reverse; the gear gives the direction. The unturned truck faces
  // +Z, so backing up lowers z.
  truck.SetInput(VehicleInput{0.6f, 0.0f, 0.0f, false});
  Seconds(4);
  EXPECT_LT(truck.SpeedKmh(), -3.0f);
  EXPECT_LT(truck.Object().WorldPosition().z, -2.0f);
  EXPECT_EQ(truck.Gear(), platform::Transmission::kReverse);
}

TEST_F(Driving, TheAutomaticBoxBacksUpOnTheBrakeAtAStandstill) {
  auto& truck = Truck("Truck2", Vec3(0.0f));
  truck.StartEngine();
  truck.SetInput(VehicleInput{0.0f, 1.0f, 0.0f, false});
  Seconds(3);
  EXPECT_EQ(truck.Gear(), platform::Transmission::kReverse);
  EXPECT_LT(truck.SpeedKmh(), -2.0f);
  // Both pedals are released for three seconds so the truck loses its backward speed before the
  // throttle asks for a forward gear.
  truck.SetInput(VehicleInput{0.0f, 0.0f, 0.0f, false});
  Seconds(3);
  truck.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
  Seconds(3);
  EXPECT_EQ(truck.Gear() >= 1, true);
  EXPECT_GT(truck.SpeedKmh(), 2.0f);
}

TEST_F(Driving, NeutralRevsTheEngineButDrivesNothing) {
  auto& truck = Truck("Truck3", Vec3(0.0f));
  truck.StartEngine();
  truck.SetSemiAutomaticGear(true);
  truck.SetNeutral(true);
  truck.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
  Seconds(3);
  EXPECT_LT(std::abs(truck.SpeedKmh()), 0.5f);
  EXPECT_GT(truck.Rpm(), 1500.0f);
  // The throttle is still held from before, so choosing first gear is enough to pull away.
  truck.SetNeutral(false);
  truck.StartGearChange(1);
  Seconds(3);
  EXPECT_GT(truck.SpeedKmh(), 5.0f);
}

TEST_F(Driving, TheEngineSoundPlaysWhileTheEngineTurnsAtAPitchThatFollowsTheRevs) {
  platform::AudioOptions options;
  options.output = platform::AudioOutput::Loopback;
  options.make_clips_at_start = false;
  // Installed before the truck is spawned, so its audio source appears in an engine that already
  // has sound.
  platform::InstallAudio(engine(), options);
  auto& truck = Truck("Truck5", Vec3(0.0f, 0.0f, -80.0f));
  auto* sound = truck.Object().FindChild("All Audio Sources/Engine")->GetComponent<platform::AudioSource>();
  Seconds(1);
  EXPECT_FALSE(sound->IsPlaying());
  truck.StartEngine();
  Seconds(1);
  const float idle = truck.EngineSoundPitch();
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_FLOAT_EQ(sound->pitch, idle);
  // In neutral the revs can rise while the truck stands still, so the pitch is seen to follow the
  // engine and not the road speed.
  truck.SetSemiAutomaticGear(true);
  truck.SetNeutral(true);
  truck.SetInput(VehicleInput{1.0f, 0.0f, 0.0f, false});
  Seconds(2);
  EXPECT_GT(truck.EngineSoundPitch(), idle + 0.3f);
  EXPECT_GT(truck.Rpm(), 1500.0f);
  EXPECT_FLOAT_EQ(sound->pitch, truck.EngineSoundPitch());
  // Switched off, it runs down and falls silent.
  truck.StopEngine();
  Seconds(2);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(Driving, IndicatorsBlinkTheirSideAndHazardsBlinkBoth) {
  auto& truck = Truck("Truck1", Vec3(0.0f));
  auto* left = truck.Object().FindChild("Indicators/IndicatorFrontLeft");
  auto* right = truck.Object().FindChild("Indicators/IndicatorFrontRight");
  struct Case {
    platform::IndicatorState state;
    bool left, right;
  };
  // One truck goes through the cases in turn; Off comes last, to show that both sides go dark
  // after having blinked.
  for (Case c : {Case{platform::IndicatorState::Left, true, false}, Case{platform::IndicatorState::Right, false, true},
                 Case{platform::IndicatorState::All, true, true}, Case{platform::IndicatorState::Off, false, false}}) {
    truck.SetIndicator(c.state);
    // 120 frames are two seconds; a side counts as blinking when lit for 41 to 79 of them.
    int leftOn = 0, rightOn = 0, frames = 120;
    for (int i = 0; i < frames; ++i) {
      harness.Frames(1);
      leftOn += left->ActiveSelf();
      rightOn += right->ActiveSelf();
    }
    // Blinking: lit about half the time on an indicated side, never on the other.
    EXPECT_EQ(leftOn > 40 && leftOn < 80, c.left);
    EXPECT_EQ(rightOn > 40 && rightOn < 80, c.right);
    // The range check alone would pass a side lit for, say, 10 frames, so the other side must be
    // exactly zero.
    if (!c.left) {
      EXPECT_EQ(leftOn, 0);
    }
    if (!c.right) {
      EXPECT_EQ(rightOn, 0);
    }
  }
}

TEST_F(Driving, TheChaseCameraFollowsBehindAndAboveTheGround) {
  auto& truck = Truck("Truck3", Vec3(ProvingGroundLayout::kHillX, 0.0f, -30.0f));
  auto* cameraObject = engine().FindByPath("/ChaseCamera");
  ASSERT_NE(cameraObject, nullptr);
  auto* camera = cameraObject->GetComponent<platform::ChaseCamera>();
  camera->SetTarget(&truck.Object());
  truck.StartEngine();
  truck.SetInput(VehicleInput{0.8f, 0.0f, 0.0f, false});
  float lowest = 1e9f, highest = 0.0f;
  for (int i = 0; i < 1500; ++i) {
    harness.Frames(1);
    const Vec3 c = cameraObject->WorldPosition(), t = truck.Object().WorldPosition();
    lowest = std::min(lowest, c.y - t.y);
    highest = std::max(highest, t.y);
    // Behind the truck, never further than its follow distance plus the easing.
    EXPECT_LT(glm::distance(Vec3(c.x, 0, c.z), Vec3(t.x, 0, t.z)), camera->Distance() + 4.0f);
    // Stops at the first bad frame instead of reporting the same fault up to 1500 times.
    if (HasFailure()) break;
    // Under the hill's ground at no time.
    auto ground = world().Raycast(c + Vec3(0.0f, 30.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 60.0f,
                                  platform::RaycastQuery{false, nullptr, &truck.Object()});
    // The ray starts 30 m above the camera, so it also finds ground that the camera has sunk
    // below. The truck is passed in the query so that it is not taken for the ground.
    if (ground) {
      EXPECT_GT(c.y, ground->point.y);
    }
  }
  EXPECT_GT(highest, 5.0f);  // it did climb
  EXPECT_GT(lowest, 0.0f);
}

}  // namespace
}  // namespace vehicle_test
