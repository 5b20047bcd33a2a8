// The guidance arrow over the truck, objects facing the level's end, and walkers patrolling
// a loop of points on the navigation mesh.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/arrow_follow.h"
#include "gameplay/game_play.h"
#include "gameplay/look_at.h"
#include "gameplay/patrol.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_walkable.h"
#include "platform/nav/navigation_system.h"
#include "support/test_support.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

class Helpers : public ::testing::Test {
 protected:
  platform::Engine& engine() { return harness.engine(); }
  SceneObject& Object(const std::string& name, const Vec3& at) {
    SceneObject& o = engine().CreateObject(name);
    o.SetWorldPosition(at);
    return o;
  }
  // How closely the object's +Z points at the point: 1 is exactly.
  static float Aim(const SceneObject& o, const Vec3& point) {
    // The dot product of two unit vectors is the cosine of the angle between them, so the 0.9999
    // used below allows about 0.8 degrees. The point must not coincide with the object, where
    // normalize has no direction to give.
    return glm::dot(o.Forward(), glm::normalize(point - o.WorldPosition()));
  }
  testing_support::EngineHarness harness;
};

TEST_F(Helpers, TheArrowWaitsThenHoversOverTheTruckPointingAtItsTarget) {
  SceneObject& truck = Object("Truck", {10.0f, 1.0f, 5.0f});
  truck.AddComponent<GamePlay>();
  SceneObject& parking = Object("ParkingPoint", {-40.0f, 0.0f, 80.0f});
  SceneObject& arrow = Object("Arrow", {0.0f, 0.0f, 0.0f});
  auto& follow = arrow.AddComponent<ArrowFollow>();
  harness.Frames(2);
  EXPECT_EQ(follow.PlayerTarget.Get(), &truck) << "the player truck, taken at start";
  EXPECT_EQ(arrow.WorldPosition(), Vec3(0.0f)) << "idle until it has a target";

  follow.ArrowTarget = &parking;
  follow.ArrowLookAtTarget = true;
  // The arrow must sit 2.25 above the truck's origin: for the first position that is (10, 3.25,
  // 5). The later ones change height and side too, so a fixed offset in the world or a stale aim
  // would show.
  for (const Vec3& at : {Vec3(10.0f, 1.0f, 5.0f), Vec3(-12.0f, 3.5f, 40.0f), Vec3(30.0f, 0.2f, -20.0f)}) {
    truck.SetWorldPosition(at);
    harness.Frames(2);
    EXPECT_NEAR(glm::distance(arrow.WorldPosition(), at + Vec3(0.0f, 2.25f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_GT(Aim(arrow, parking.WorldPosition()), 0.9999f);
  }
}

TEST_F(Helpers, LookAtFacesTheLevelEndAndWithoutOneStaysPut) {
  SceneObject& end = Object("Finish", {5.0f, 2.0f, 50.0f});
  end.SetTag("LevelEnd");
  SceneObject& sign = Object("Sign", {-5.0f, 0.0f, 0.0f});
  sign.AddComponent<LookAt>();
  harness.Frames(1);
  EXPECT_GT(Aim(sign, end.WorldPosition()), 0.9999f);
  end.SetWorldPosition({60.0f, 2.0f, -10.0f});
  harness.Frames(1);
  EXPECT_GT(Aim(sign, end.WorldPosition()), 0.9999f) << "every frame";

  // With the only tagged object gone, Lone has nothing to find when it starts. Sign still carries
  // its LookAt and goes on through these frames with its target destroyed.
  engine().Destroy(end);
  SceneObject& lone = Object("Lone", {0.0f, 0.0f, 0.0f});
  // An angle other than zero, so that a reset of the rotation would be noticed as well as a turn.
  lone.SetLocalEulerAngles({0.0f, 33.0f, 0.0f});
  lone.AddComponent<LookAt>();
  harness.Frames(3);
  EXPECT_NEAR(lone.LocalEulerAngles().y, 33.0f, 1e-3f);
}

class PatrolOnGround : public Helpers {
 protected:
  PatrolOnGround() {
    platform::InstallNavigation(engine());
    engine().CreateObject("Ground").AddComponent<platform::NavWalkable>().SetPlane({60.0f, 60.0f});
  }
  // The points are added before any frame has run, so Patrol starts with the full loop. An empty
  // loop leaves the list empty.
  Patrol& Walker(const std::vector<Vec3>& loop) {
    SceneObject& walker = Object("Walker", {0.0f, 0.0f, 0.0f});
    walker.AddComponent<platform::NavAgent>();
    auto& patrol = walker.AddComponent<Patrol>();
    for (std::size_t i = 0; i < loop.size(); ++i)
      patrol.points.push_back(&Object("Point" + std::to_string(i + 1), loop[i]));
    return patrol;
  }
};

TEST_F(PatrolOnGround, WalksThreePointsInOrderAndStartsOverWithoutStopping) {
  Patrol& patrol = Walker({{10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 12.0f}, {-8.0f, 0.0f, 6.0f}});
  platform::NavAgent* agent = nullptr;
  std::vector<int> heading_for;  // the point (1-based) each new destination is
  // No point lies this far out, so the first destination read counts as new.
  Vec3 last_destination{1e9f};
  float slowest_turn = 1e9f;
  // At 60 frames a second this gives the walker 40 seconds. Five destinations are enough to see
  // the loop close and go on.
  for (int frame = 0; frame < 60 * 40 && heading_for.size() < 5; ++frame) {
    harness.Frames(1);
    agent = patrol.agent.Get();
    ASSERT_NE(agent, nullptr);
    // A changed destination is the only sign of a turn. At that moment the agent must still be
    // within 0.6 of the point it was heading for, otherwise it turned too early.
    if (agent->Destination() != last_destination) {
      if (!heading_for.empty()) {
        EXPECT_LT(glm::distance(agent->Object().WorldPosition(), last_destination), 0.6f) << "turned on arrival";
      }
      last_destination = agent->Destination();
      for (std::size_t i = 0; i < patrol.points.size(); ++i)
        if (glm::distance(patrol.points[i]->WorldPosition(), last_destination) < 1e-3f)
          heading_for.push_back(static_cast<int>(i) + 1);
      // The first destination is left out because the agent sets off from rest; counting it would
      // pull the slowest speed down to the start.
      if (heading_for.size() > 1) slowest_turn = std::min(slowest_turn, glm::length(agent->Velocity()));
    }
  }
  EXPECT_EQ(heading_for, (std::vector<int>{1, 2, 3, 1, 2}));
  EXPECT_FALSE(agent->AutoBraking());
  EXPECT_GT(slowest_turn, 1.0f) << "no stop at the points";
}

TEST_F(PatrolOnGround, WithoutPointsTheAgentStaysWhereItIs) {
  Patrol& patrol = Walker({});
  harness.Seconds(2.0);
  // The index must not advance when there is nothing to index.
  EXPECT_EQ(patrol.destPoint, 0);
  EXPECT_NEAR(glm::length(patrol.Object().WorldPosition()), 0.0f, 1e-3f);
}

}  // namespace
