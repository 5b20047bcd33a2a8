// The contact rules on real physics: an obstacle or water fails the level once, a dropped load
// fails it 3 s later through LevelFail, the parking zone completes on the 52nd counted stay
// report, gates open for a ready rig with its engine running, stones fall, wheels splash.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "gameplay/game_fail.h"
#include "gameplay/level_fail.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/water_particle.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"

namespace flow_test {
namespace {

using platform::SceneObject;

// Counts the stay reports of one tag that its object hears, after the others have heard them.
// With leave_after, it moves its object to leave_to right after that many reports.
class StayCounter : public platform::Component {
 public:
  std::string tag;
  int reports = 0;
  int ended_at = 0;  // the report in which the level ended
  int leave_after = 0;
  Vec3 leave_to{0.0f};
  void OnTriggerStay(const platform::ContactEvent& contact) override {
    if (!contact.other || !contact.other->CompareTag(tag)) return;
    ++reports;
    if (!ended_at && GameManager::Instance()->IsGameEnded) ended_at = reports;
    if (reports == leave_after) Object().SetWorldPosition(leave_to);
  }
};

nlohmann::json Zone(const std::string& name, const std::string& tag, Vec3 at, Vec3 size, bool trigger = true) {
  return nlohmann::json{{"name", name},
                        {"tag", tag},
                        {"position", {at.x, at.y, at.z}},
                        {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"isTrigger", trigger}}}}};
}

class ContactRules : public FlowLevel {
 protected:
  // Opens the level and starts the engine as the start button does, timer and all.
  void Start(const Selection& s) {
    Open(s);
    Frames(2);
    Hud().OnStartEngineClick();
    Vehicle(s.truck).SetPlayerControlled(false);
  }
  // Drives straight on at walking pace until the predicate holds (or the time is up).
  bool DriveUntil(int truck, const std::function<bool()>& done, double seconds = 30.0) {
    auto& vehicle = Vehicle(truck);
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
      const float speed = vehicle.SpeedKmh();
      vehicle.SetInput(platform::VehicleInput{speed < 12.0f ? 0.6f : 0.0f, 0.0f, 0.0f, false});
      Frames(1);
    }
    vehicle.SetInput(platform::VehicleInput{});
    return done();
  }
  // Where a lane of the test ground starts: the truck is put there facing +z.
  void PutTruck(int truck, Vec3 at) {
    Truck(truck).SetWorldPosition(at);
    Truck(truck).GetComponent<platform::RigidBody>()->SetVelocity(Vec3(0.0f));
    Frames(1);
  }
  bool Ended() { return Game().IsGameEnded; }
  bool Failed() { return Hud().LevelFailPanel->ActiveSelf(); }
  bool Completed() { return Hud().LevelCompleteMainPanel->ActiveSelf(); }
  // The time scale back to 1 after an ending, so that a second ending would show.
  void Resume() { engine().Time().SetTimeScale(1.0f); }
};

TEST_F(ContactRules, AnObstacleFailsTheLevelAndWaterAfterItChangesNothing) {
  Spawn(Zone("Barrier", "Hurdle", Vec3(0.0f, 1.0f, 14.0f), Vec3(6.0f, 2.0f, 1.0f), false));
  Spawn(Zone("Pond", "Water", Vec3(30.0f, 1.0f, 10.0f), Vec3(10.0f, 2.0f, 10.0f)));
  Start({LevelMode::Hill, 1, 1, 1});
  ASSERT_TRUE(Hud().PlayPanel->ActiveSelf());
  ASSERT_TRUE(DriveUntil(1, [&] { return Ended(); }));
  EXPECT_TRUE(Failed());
  EXPECT_FALSE(Hud().PlayPanel->ActiveSelf());
  EXPECT_EQ(engine().Time().TimeScale(), 0.0f);
  const int time_left = Hud().time;
  Resume();
  Seconds(2.5);
  EXPECT_EQ(Hud().time, time_left) << "the timer was stopped";
  // Water now: a second ending would stop the game again; it does nothing.
  PutTruck(1, Vec3(30.0f, 0.0f, 0.0f));
  StayCounter& in_water = Truck(1).AddComponent<StayCounter>();
  in_water.tag = "Water";
  ASSERT_TRUE(DriveUntil(1, [&] { return in_water.reports > 0; }));
  Frames(5);
  EXPECT_EQ(engine().Time().TimeScale(), 1.0f);
  EXPECT_FALSE(Completed());
}

TEST_F(ContactRules, DrivingIntoWaterFailsTheLevelAndTheWheelsSplash) {
  Spawn(Zone("Pond", "Water", Vec3(0.0f, 0.5f, 14.0f), Vec3(10.0f, 1.0f, 8.0f)));
  SceneObject& truck = Truck(1);
  SceneObject& splash = engine().CreateObject("TireWater", &truck);
  splash.SetLocalPosition(Vec3(0.0f, 0.3f, 2.6f));
  auto& effect = splash.AddComponent<platform::ParticleEffect>();
  effect.rate = 200.0f;
  effect.velocity = Vec3(0.0f, 3.0f, 0.0f);
  effect.velocitySpread = Vec3(1.5f, 1.0f, 1.5f);
  effect.gravity = 1.0f;
  splash.SetActive(false);
  truck.AddComponent<WaterParticle>().TireWater = &splash;
  Start({LevelMode::City, 1, 1, 1});
  ASSERT_TRUE(DriveUntil(1, [&] { return Ended(); }));
  EXPECT_TRUE(Failed());
  EXPECT_TRUE(splash.ActiveSelf()) << "the splash shows in the water";
  // Out again (the test's own resume), the splash stops.
  Resume();
  Frames(20);
  EXPECT_GT(effect.ParticleCount(), 0);
  PutTruck(1, Vec3(0.0f, 0.0f, 40.0f));
  Steps(2);
  EXPECT_FALSE(splash.ActiveSelf());
}

TEST_F(ContactRules, TheParkingZoneCompletesOnTheFiftySecondStayReport) {
  Spawn(Zone("ParkingZone", "Parking", Vec3(0.0f, 1.0f, 16.0f), Vec3(6.0f, 2.0f, 10.0f)));
  Start({LevelMode::Parking, 1, 1, 1});
  auto& counter = Truck(1).AddComponent<StayCounter>();
  counter.tag = "Parking";
  ASSERT_TRUE(DriveUntil(1, [&] { return counter.reports > 0; }));
  // Brake and stand in the zone.
  Vehicle(1).SetInput(platform::VehicleInput{0.0f, 1.0f, 0.0f, true});
  for (int i = 0; i < 600 && !Ended(); ++i) Frames(1);
  EXPECT_TRUE(Completed());
  EXPECT_EQ(counter.ended_at, 52);
  EXPECT_EQ(Player().ParkingStayTime, 52);
}

TEST_F(ContactRules, TheParkingCountKeepsItsValueAcrossVisits) {
  Spawn(Zone("ParkingZone", "Parking", Vec3(0.0f, 1.0f, 0.0f), Vec3(8.0f, 2.0f, 12.0f)));
  // The truck starts in the zone: counted from its first step.
  auto& counter = Truck(1).AddComponent<StayCounter>();
  counter.tag = "Parking";
  Start({LevelMode::Parking, 1, 1, 1});
  counter.leave_after = 30;
  counter.leave_to = Vec3(0.0f, 0.0f, 40.0f);
  while (counter.reports < 30) Frames(1);
  Steps(20);
  EXPECT_EQ(Player().ParkingStayTime, 30);
  EXPECT_FALSE(Ended());
  const int before = counter.reports;
  PutTruck(1, Vec3(0.0f, 0.0f, 0.0f));
  while (!Ended() && counter.reports < before + 60) Frames(1);
  EXPECT_TRUE(Completed());
  EXPECT_EQ(counter.ended_at - before, 22) << "the 22nd report of the second visit";
}

TEST_F(ContactRules, AnUncoupledPullingTruckNeverCountsInTheParkingZone) {
  Spawn(Zone("ParkingZone", "Parking", Vec3(0.0f, 1.0f, 0.0f), Vec3(8.0f, 2.0f, 12.0f)));
  auto& counter = Truck(3).AddComponent<StayCounter>();
  counter.tag = "Parking";
  Start({LevelMode::Parking, 1, 3, 1});
  while (counter.reports < 100) Frames(1);
  EXPECT_EQ(Player().ParkingStayTime, 0);
  EXPECT_FALSE(Ended());
}

TEST_F(ContactRules, AGateOpensOnlyForAReadyRigWithItsEngineRunning) {
  nlohmann::json gate = Zone("Gate", "Gate", Vec3(0.0f, 1.0f, 0.0f), Vec3(8.0f, 2.0f, 14.0f));
  gate["components"].push_back(nlohmann::json{{"type", "Animator"}, {"parameters", {{{"name", "GateOpen"}, {"value", false}}}}});
  auto* animator = Spawn(gate).GetComponent<platform::Animator>();
  // Truck 3 with its trailer standing a little way behind the zone, reach of the coupling.
  Open({LevelMode::City, 1, 3, 2});
  Frames(2);
  Vehicle(3).SetPlayerControlled(false);
  Steps(10);
  EXPECT_FALSE(animator->GetBool("GateOpen")) << "engine off";
  Player().StartEngine();
  Steps(10);
  EXPECT_FALSE(animator->GetBool("GateOpen")) << "running, but no trailer coupled";
  ASSERT_TRUE(BackOntoTrailer(3, 2));
  PutTruck(3, Vec3(0.0f, 0.0f, 0.0f));
  Steps(2);
  EXPECT_TRUE(animator->GetBool("GateOpen")) << "coupled and running";
  PutTruck(3, Vec3(60.0f, 0.0f, 0.0f));
  Steps(3);
  EXPECT_FALSE(animator->GetBool("GateOpen")) << "closed once the rig has left";
}

TEST_F(ContactRules, AGateStaysClosedForAnyTruckBeforeEngineStart) {
  nlohmann::json gate = Zone("Gate", "Gate", Vec3(0.0f, 1.0f, 0.0f), Vec3(8.0f, 2.0f, 14.0f));
  gate["components"].push_back(nlohmann::json{{"type", "Animator"}, {"parameters", {{{"name", "GateOpen"}, {"value", false}}}}});
  auto* animator = Spawn(gate).GetComponent<platform::Animator>();
  Open({LevelMode::Hill, 1, 2, 1});
  Frames(2);
  Steps(10);
  EXPECT_FALSE(animator->GetBool("GateOpen"));
  Player().StartEngine();
  Steps(2);
  EXPECT_TRUE(animator->GetBool("GateOpen")) << "truck 2 carries its own load: ready once running";
}

TEST_F(ContactRules, ARockSlideTriggerLetsTheStonesFall) {
  Spawn(Zone("SlideTrigger", "LandSliding", Vec3(0.0f, 1.0f, 12.0f), Vec3(8.0f, 2.0f, 4.0f)));
  nlohmann::json things{{"name", "LandSlidingThings"},
                        {"children", {{{"name", "Stones"}, {"active", false}}}}};
  SceneObject& slide = Spawn(things);
  Start({LevelMode::Offroad, 1, 1, 1});
  ASSERT_TRUE(DriveUntil(1, [&] { return slide.FindChild("Stones")->ActiveSelf(); }));
  EXPECT_FALSE(Ended());
}

TEST_F(ContactRules, AnyPartOfTheRigWithGameFailThatHitsAnObstacleFailsTheLevel) {
  Start({LevelMode::Hill, 1, 1, 1});
  Spawn(Zone("Rocks", "Hurdle", Vec3(40.0f, 0.5f, 0.0f), Vec3(4.0f, 1.0f, 4.0f), false));
  nlohmann::json part{{"name", "LooseEnd"},
                      {"position", {40.0f, 3.0f, 0.0f}},
                      {"components", {{{"type", "RigidBody"}, {"mass", 100.0f}},
                                      {{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                                      {{"type", "GameFail"}}}}};
  Spawn(part);
  for (int i = 0; i < 120 && !Ended(); ++i) Frames(1);
  EXPECT_TRUE(Failed());
  const int time_left = Hud().time;
  Resume();
  Seconds(2.5);
  EXPECT_EQ(Hud().time, time_left) << "the timer was stopped";
}

TEST_F(ContactRules, CargoOnTwoLevelFailObjectsFailsTheLevelOnceThreeSecondsAfterTheFirstHit) {
  Start({LevelMode::Hill, 1, 1, 1});
  const auto ground = [&](const std::string& name, float x) {
    nlohmann::json o = Zone(name, "Untagged", Vec3(x, 0.25f, 60.0f), Vec3(4.0f, 0.5f, 4.0f), false);
    o["components"].push_back(nlohmann::json{{"type", "LevelFail"}});
    SceneObject& verge = Spawn(o);
    verge.GetComponent<LevelFail>()->PlayPanel = Hud().PlayPanel;
    return &verge;
  };
  LevelFail& left = *ground("VergeLeft", -10.0f)->GetComponent<LevelFail>();
  LevelFail& right = *ground("VergeRight", 10.0f)->GetComponent<LevelFail>();
  // Two crates tumble off, one a second after the other; a third lands on the first verge.
  const auto crate = [&](const std::string& name, float x, float y) {
    nlohmann::json c{{"name", name},
                     {"tag", "Cargo"},
                     {"position", {x, y, 60.0f}},
                     {"components", {{{"type", "RigidBody"}, {"mass", 180.0f}}, {{"type", "BoxCollider"}, {"size", {1, 1, 1}}}}}};
    Spawn(c);
  };
  crate("First", -10.0f, 1.2f);
  crate("Second", 10.0f, 6.0f);
  crate("Third", -9.0f, 2.5f);
  for (int i = 0; i < 300 && !left.IsAdShow; ++i) Frames(1);
  ASSERT_TRUE(left.IsAdShow);
  const double first_hit = engine().Time().Time();
  EXPECT_FALSE(Hud().PlayPanel->ActiveSelf());
  for (int i = 0; i < 300 && !right.IsAdShow; ++i) Frames(1);
  ASSERT_TRUE(right.IsAdShow);
  EXPECT_GT(engine().Time().Time(), first_hit + 0.3) << "the second verge is hit later";
  EXPECT_FALSE(Ended());
  while (!Ended() && engine().Time().Time() < first_hit + 5.0) Frames(1);
  EXPECT_NEAR(engine().Time().Time() - first_hit, LevelFail::kWaitSeconds, 0.05);
  EXPECT_TRUE(Failed());
  // The second routine ends later and changes nothing.
  Resume();
  Seconds(4.0);
  EXPECT_EQ(engine().Time().TimeScale(), 1.0f);
  EXPECT_TRUE(Failed());
}

TEST_F(ContactRules, ALoadThrownOffInASwerveFailsTheLevel) {
  // Crates on the flatbed: nothing holds them once the lashing gives.
  Open({LevelMode::Hill, 1, 3, 1});
  Frames(2);
  At("/Ground").AddComponent<LevelFail>().PlayPanel = Hud().PlayPanel;
  StandWithinReach(3, 1);
  Hud().OnStartEngineClick();
  Seconds(2.0);
  ASSERT_TRUE(Level().CargoSelectionPanel1->ActiveSelf());
  Level().SelectCargo(0);
  auto& truck = Vehicle(3);
  truck.SetPlayerControlled(false);
  for (int i = 0; i < 15 * 60; ++i) {
    truck.SetInput(platform::VehicleInput{truck.SpeedKmh() < 40.0f ? 1.0f : 0.0f, 0.0f, 0.0f, false});
    Frames(1);
  }
  EXPECT_FALSE(Ended()) << "the load rides through the straight";
  for (int i = 0; i < 144 && !Ended(); ++i) {
    truck.SetInput(platform::VehicleInput{0.3f, 0.0f, i < 72 ? -1.0f : 1.0f, false});
    Frames(1);
  }
  truck.SetInput(platform::VehicleInput{0.0f, 1.0f, 0.0f, false});
  for (int i = 0; i < 10 * 60 && !Ended(); ++i) Frames(1);
  EXPECT_TRUE(Failed());
  EXPECT_EQ(engine().Log().Count("Cargo shifted"), 1u);
}

}  // namespace
}  // namespace flow_test
