// Trigger volumes: enter, one stay per physics step and pair, exit; both sides hear them.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace physics_test {
namespace {

using platform::Vec3;

class Triggers : public PhysicsFixture {};

// A body crossing a 2 m trigger at 5 m/s: 0.1 m per step.
struct Crossing {
  const char* name;
  int colliders;  // boxes on the body, side by side
};

class TriggerCrossing : public Triggers, public ::testing::WithParamInterface<Crossing> {};

TEST_P(TriggerCrossing, ReportsEnterThenOneStayPerStepThenExit) {
  auto& zone = Object("Zone", Vec3(0.0f, 0.0f, 0.0f));
  Box(zone, Vec3(2.0f), true);
  auto& zoneLog = zone.AddComponent<ContactLog>();

  auto& mover = Object("Mover", Vec3(-3.0f, 0.0f, 0.0f));
  auto& body = Body(mover, 10.0f, false);
  for (int i = 0; i < GetParam().colliders; ++i) {
    // The parts are 0.3 m apart and 0.5 m wide, so they overlap and enter the zone together. Three
    // of them must still give one enter and one stay per step, as reports are counted per body and
    // not per box.
    auto& part = Object("Part" + std::to_string(i), Vec3(-3.0f, 0.0f, 0.3f * i), &mover);
    Box(part, Vec3(0.5f));
  }
  auto& moverLog = mover.AddComponent<ContactLog>();
  body.SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
  // Eighty steps move the body 8 m, from x = -3 to 5. Its boxes are clear of the zone after about
  // 4.25 m, so the exit falls well inside the run.
  Steps(80);

  for (ContactLog* log : {&zoneLog, &moverLog}) {
    ASSERT_EQ(log->Count("enter"), 1);
    ASSERT_EQ(log->Count("exit"), 1);
    const auto stays = log->Steps("stay");
    ASSERT_FALSE(stays.empty());
    // One stay in every step from the enter step up to the step before the exit.
    EXPECT_EQ(stays.front(), log->Steps("enter").front());
    EXPECT_EQ(log->Steps("exit").front(), stays.back() + 1);
    // As many stays as steps in the span rules out both gaps and doubles.
    EXPECT_EQ(stays.size(), stays.back() - stays.front() + 1);
    // 2 m of trigger plus the 0.5 m box, crossed at 0.1 m a step.
    EXPECT_NEAR(static_cast<double>(stays.size()), 25.0, 2.0);
  }
  // The zone is told of the object that carries the body, not of the part whose box touched it.
  EXPECT_EQ(zoneLog.entries.front().other, "Mover");
  EXPECT_EQ(moverLog.entries.front().other, "Zone");
}

// The last argument takes each case's name from its struct; GoogleTest requires these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Bodies, TriggerCrossing,
                         ::testing::Values(Crossing{"OneCollider", 1}, Crossing{"CompoundOfThree", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, ChildColliderObjectsHearTheirOwnReports) {
  auto& zone = Object("Zone");
  Box(zone, Vec3(4.0f), true);
  auto& truck = Object("Truck", Vec3(0.0f, 0.0f, 0.0f));
  Body(truck, 100.0f, false);
  auto& wheel = Object("Wheel", Vec3(0.0f, 0.0f, 0.0f), &truck);
  Box(wheel, Vec3(0.5f));
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  auto& truckLog = truck.AddComponent<ContactLog>();
  Steps(3);
  EXPECT_EQ(wheelLog.Count("enter"), 1);
  // The truck has no collider itself and hears the report through its body, while the wheel hears
  // it as the collider's own object.
  EXPECT_EQ(truckLog.Count("enter"), 1);
  // The enter step brings a stay as well, so three steps give three stays, not two.
  EXPECT_EQ(wheelLog.Count("stay"), 3);
}

TEST_F(Triggers, StaticGeometryNeverTouchesATrigger) {
  auto& zone = Object("Zone");
  Box(zone, Vec3(4.0f), true);
  auto& log = zone.AddComponent<ContactLog>();
  auto& wall = Object("Wall");
  Box(wall, Vec3(1.0f));
  // The wall lies fully inside the zone, but neither object has a body, so no report may come.
  Steps(5);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(Triggers, ATriggerCarriedByABodyIgnoresThatBody) {
  auto& truck = Object("Truck", Vec3(0.0f, 5.0f, 0.0f));
  Body(truck, 100.0f, false);
  Box(truck, Vec3(2.0f));
  auto& enterZone = Object("EnterZone", Vec3(0.0f, 5.0f, 0.0f), &truck);
  // The zone reaches 2 m from the truck's centre and encloses the truck's own 1 m half-box, so the
  // two overlap from the first step on.
  Box(enterZone, Vec3(4.0f), true);
  auto& zoneLog = enterZone.AddComponent<ContactLog>();

  auto& walker = Object("Walker", Vec3(6.0f, 5.0f, 0.0f));
  auto& body = Body(walker, 1.0f, false);
  Box(walker, Vec3(0.5f));
  Steps(5);
  // The walker's near face is at 5.75, well outside the zone, so any entry here would come from
  // the truck itself.
  EXPECT_TRUE(zoneLog.entries.empty());

  // At 0.2 m a step, 20 steps bring the face from 5.75 to 1.75, just past the zone's edge at 2. A
  // slower walker or fewer steps would not get there.
  body.SetVelocity(Vec3(-10.0f, 0.0f, 0.0f));
  Steps(20);
  ASSERT_GE(zoneLog.Count("enter"), 1);
  EXPECT_EQ(zoneLog.entries.front().other, "Walker");
}

TEST_F(Triggers, DisablingABodyInsideSendsExitToTheTrigger) {
  auto& zone = Object("Zone");
  Box(zone, Vec3(4.0f), true);
  auto& log = zone.AddComponent<ContactLog>();
  auto& crate = Object("Crate");
  Body(crate, 1.0f, false);
  Box(crate, Vec3(1.0f));
  Steps(3);
  ASSERT_EQ(log.Count("enter"), 1);
  crate.SetActive(false);
  Steps(2);
  EXPECT_EQ(log.Count("exit"), 1);
  // The three stays come from the steps before the crate was switched off; the exit must arrive
  // without one more.
  EXPECT_EQ(log.Count("stay"), 3);
}

TEST_F(Triggers, TimeScaleZeroStopsStepsMotionAndReports) {
  auto& zone = Object("Zone");
  Box(zone, Vec3(4.0f), true);
  auto& log = zone.AddComponent<ContactLog>();
  auto& crate = Object("Crate", Vec3(0.0f, 1.0f, 0.0f));
  auto& body = Body(crate, 1.0f, true);
  Box(crate, Vec3(0.5f));
  Steps(5);
  const auto steps = world().StepCount();
  const auto reports = log.entries.size();
  const Vec3 where = crate.WorldPosition();

  engine().Time().SetTimeScale(0.0f);
  // Frames are run directly because Steps waits for a counter that cannot rise at time scale zero.
  harness.Frames(120);
  EXPECT_EQ(world().StepCount(), steps);
  EXPECT_EQ(log.entries.size(), reports);
  EXPECT_EQ(crate.WorldPosition(), where);

  engine().Time().SetTimeScale(1.0f);
  harness.Frames(6);
  EXPECT_GT(world().StepCount(), steps);
  // After so few steps the crate has fallen only a little and is still inside the zone, so new
  // stays must arrive once time runs again.
  EXPECT_GT(log.entries.size(), reports);
  EXPECT_LT(crate.WorldPosition().y, where.y);
  EXPECT_LT(body.Velocity().y, 0.0f);
}

}  // namespace
}  // namespace physics_test
