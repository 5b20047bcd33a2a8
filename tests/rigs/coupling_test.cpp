// Rigs: the coupling ray, the autopilot backing every tractor onto every trailer, the joint
// through turns, and a rig driven round a course.
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/autopilot.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "rig_fixture.h"
#include "rigs/rig_builder.h"

namespace vehicle_test {
namespace {

class Rigs : public ProvingGround {
 protected:
  Rigs() { ClearScene(); }

  // Couples by backing up with the autopilot; true once the trailer is seated.
  bool Couple(platform::VehicleController& truck, platform::SceneObject& trailer, platform::TrailerHitch& hitch) {
    auto& pilot = truck.Object().AddComponent<platform::Autopilot>();
    const auto* point = trailer.FindChild("For" + truck.Object().Name());
    pilot.ReverseOnto(*point, *truck.Object().FindChild("Coupling"));
    truck.StartEngine();
    for (int i = 0; i < 900 && !hitch.Coupled(); ++i) Seconds(0.1);
    if (!hitch.Coupled()) return false;
    pilot.Stop();
    Seconds(3);
    return hitch.Seated();
  }
};

TEST_F(Rigs, ARayBackFromTheCouplingMeetsOnlyTheTrailersPointWithinItsLength) {
  auto& truck = Truck("Truck3", Vec3(0.0f));
  auto& trailer = TrailerBehind("Trailer2", truck, 2.0f);
  Seconds(1);
  const auto* coupling = truck.Object().FindChild("Coupling");
  const float length = rigs::FindRigModel(catalogue, "trailers", "Trailer2")["length"].get<float>();
  auto hit = world().Raycast(coupling->WorldPosition(), -coupling->Forward(), length);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "ForTruck3");
  EXPECT_TRUE(hit->object->CompareTag("Trailer"));
  EXPECT_TRUE(hit->object->IsChildOf(trailer));
  EXPECT_NEAR(hit->distance, 2.0f - 0.1f, 0.1f);
  // Short of the point there is nothing: not the truck's own body, not the trailer's deck.
  EXPECT_FALSE(world().Raycast(coupling->WorldPosition(), -coupling->Forward(), 1.5f));
}

TEST_F(Rigs, TheAutopilotBacksEveryTractorOntoEveryTrailer) {
  for (const char* truckName : {"Truck3", "Truck4", "Truck5"})
    for (const char* trailerName : {"Trailer1", "Trailer2", "Trailer3"}) {
      SCOPED_TRACE(std::string(truckName) + " + " + trailerName);
      // A little off the trailer's line and heading, as a player leaves it.
      auto& truck = Truck(truckName, Vec3(0.0f));
      auto& trailer = TrailerBehind(trailerName, truck, 9.0f);
      truck.Object().SetWorldPosition(Vec3(1.2f, 0.0f, 0.0f));
      truck.Object().SetWorldRotation(platform::EulerDegrees(Vec3(0.0f, 8.0f, 0.0f)));
      auto& hitch = Hitch(truck);
      // It stands on its legs and standing tyres until it rolls on its own wheels.
      EXPECT_TRUE(trailer.FindChild("Standing")->ActiveSelf());
      EXPECT_FALSE(trailer.FindChild("Wheels")->ActiveSelf());
      ASSERT_TRUE(Couple(truck, trailer, hitch));
      auto* joint = trailer.GetComponent<platform::ConfigurableJoint>();
      EXPECT_LT(joint->AnchorSeparation(), 0.05f);
      EXPECT_EQ(trailer.Parent(), &truck.Object());
      EXPECT_FALSE(trailer.FindChild("Standing")->ActiveSelf());
      EXPECT_TRUE(trailer.FindChild("Wheels")->ActiveSelf());
      engine().Destroy(truck.Object());
      harness.Frames(2);
    }
}

TEST_F(Rigs, TheJointHoldsTheTrailerThroughATurnAndSeatsItOnTheAnchor) {
  auto& truck = Truck("Truck4", Vec3(0.0f, 0.0f, 300.0f));
  auto& trailer = TrailerBehind("Trailer3", truck, 3.0f);
  auto& hitch = Hitch(truck);
  ASSERT_TRUE(Couple(truck, trailer, hitch));
  auto* joint = trailer.GetComponent<platform::ConfigurableJoint>();
  auto* drive = trailer.GetComponent<platform::VehicleTrailer>();
  EXPECT_EQ(drive->Tractor(), &truck);

  // A right-hand turn of about 90° at walking pace, then straight on.
  auto& pilot = *truck.Object().GetComponent<platform::Autopilot>();
  std::vector<Vec3> route;
  const Vec3 start = truck.Object().WorldPosition();
  for (int i = 0; i <= 12; ++i) {
    const float a = 1.5708f * i / 12.0f;
    route.push_back(start + Vec3(30.0f - 30.0f * std::cos(a), 0.0f, 20.0f + 30.0f * std::sin(a)));
  }
  route.push_back(route.back() + Vec3(40.0f, 0.0f, 0.0f));
  pilot.DriveRoute(route);
  float worst = 0.0f;
  int liftedFrames = 0;
  const int wheels = static_cast<int>(drive->Wheels().size());
  for (int i = 0; i < 90 * 60 && !pilot.Arrived(); ++i) {
    harness.Frames(1);
    worst = std::max(worst, joint->AnchorSeparation());
    // The trailer rides on all its wheels, every frame.
    liftedFrames += drive->WheelsInContact() < wheels;
  }
  EXPECT_TRUE(pilot.Arrived());
  EXPECT_LT(worst, 0.05f);
  EXPECT_EQ(liftedFrames, 0);
  // Straightened out behind the truck after the turn.
  const float truckYaw = platform::ToEulerDegrees(truck.Object().WorldRotation()).y;
  const float trailerYaw = platform::ToEulerDegrees(trailer.WorldRotation()).y;
  EXPECT_NEAR(truckYaw, 90.0f, 8.0f);
  EXPECT_NEAR(trailerYaw, truckYaw, 8.0f);
  // It brakes with the truck.
  pilot.Stop();
  Seconds(4);
  EXPECT_LT(glm::length(trailer.GetComponent<platform::RigidBody>()->Velocity()), 0.3f);
}

TEST_F(Rigs, TheAutopilotDrivesARigRoundACourseWithoutLeavingIt) {
  auto& truck = Truck("Truck5", Vec3(0.0f, 0.0f, 500.0f));
  auto& trailer = TrailerBehind("Trailer2", truck, 3.0f);
  auto& hitch = Hitch(truck);
  ASSERT_TRUE(Couple(truck, trailer, hitch));

  // A rounded rectangle, 60 m by 120 m, corner radius 25 m, driven clockwise from above.
  const Vec3 o = truck.Object().WorldPosition();
  std::vector<Vec3> course;
  course.push_back(o + Vec3(0.0f, 0.0f, 20.0f));
  for (int i = 0; i <= 6; ++i) {
    const float a = 1.5708f * i / 6.0f;  // left side up, turn right over the top
    course.push_back(o + Vec3(25.0f - 25.0f * std::cos(a), 0.0f, 95.0f + 25.0f * std::sin(a)));
  }
  for (int i = 0; i <= 6; ++i) {
    const float a = 1.5708f * i / 6.0f;
    course.push_back(o + Vec3(35.0f + 25.0f * std::sin(a), 0.0f, 95.0f + 25.0f * std::cos(a)));
  }
  for (int i = 0; i <= 6; ++i) {
    const float a = 1.5708f * i / 6.0f;
    course.push_back(o + Vec3(35.0f + 25.0f * std::cos(a), 0.0f, 20.0f - 25.0f * std::sin(a)));
  }
  for (int i = 0; i <= 6; ++i) {
    const float a = 1.5708f * i / 6.0f;
    course.push_back(o + Vec3(25.0f - 25.0f * std::sin(a), 0.0f, 20.0f - 25.0f * std::cos(a)));
  }
  auto& pilot = *truck.Object().GetComponent<platform::Autopilot>();
  pilot.DriveRoute(course, true);
  // One lap is about 330 m: at up to 20 km/h about a minute.
  float worst = 0.0f;
  float travelled = 0.0f;
  Vec3 last = truck.Object().WorldPosition();
  for (int i = 0; i < 1200 && travelled < 340.0f; ++i) {
    Seconds(0.1);
    const Vec3 now = truck.Object().WorldPosition();
    travelled += glm::length(Vec3(now.x - last.x, 0.0f, now.z - last.z));
    last = now;
    // From where the rear axle has reached the course's first point.
    if (travelled > 30.0f) worst = std::max(worst, pilot.CrossTrackError());
  }
  EXPECT_GT(travelled, 330.0f);
  EXPECT_LT(worst, 2.0f);
  EXPECT_LT(trailer.GetComponent<platform::ConfigurableJoint>()->AnchorSeparation(), 0.05f);
}

// A loose load rides on friction alone; up a hill at a steady pace it must stay where it was put, not
// creep along the deck step by step until it falls off the back.
TEST_F(Rigs, ALoadOnACoupledTrailerStaysPutUpTheHill) {
  auto& truck = Truck("Truck4", Vec3(ProvingGroundLayout::kHillX, 0.0f, -30.0f));
  // Two long bundles of pipes side by side, the length of the deck.
  nlohmann::json crates = nlohmann::json::array();
  for (float x : {-0.54f, 0.54f})
    crates.push_back({{"name", x < 0 ? "BundleLeft" : "BundleRight"},
                      {"position", {x, 2.33f, -0.15f}},
                      {"components",
                       {{{"type", "RigidBody"}, {"mass", 3150}},
                        {{"type", "BoxCollider"}, {"size", {1.0f, 0.64f, 10.5f}}, {"friction", 0.9f}}}}});
  auto& trailer = TrailerBehind("Trailer2", truck, 2.0f, {{{"name", "Load"}, {"children", crates}}});
  auto& hitch = Hitch(truck);
  ASSERT_TRUE(Couple(truck, trailer, hitch));
  auto* load = trailer.FindChild("Load");
  ASSERT_NE(load, nullptr);
  std::vector<platform::SceneObject*> pieces = load->Children();
  ASSERT_FALSE(pieces.empty());
  std::vector<Vec3> seats;
  for (auto* piece : pieces) seats.push_back(trailer.InverseTransformPoint(piece->WorldPosition()));

  auto& pilot = *truck.Object().GetComponent<platform::Autopilot>();
  const Vec3 from = truck.Object().WorldPosition();
  pilot.DriveRoute({from + Vec3(0.0f, 0.0f, 200.0f)});
  Seconds(25);
  EXPECT_GT(truck.Object().WorldPosition().y, from.y + 5.0f);  // up on the hill
  for (std::size_t i = 0; i < pieces.size(); ++i)
    EXPECT_LT(glm::distance(trailer.InverseTransformPoint(pieces[i]->WorldPosition()), seats[i]), 0.3f)
        << pieces[i]->Name();
}

}  // namespace
}  // namespace vehicle_test
