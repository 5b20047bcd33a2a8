/*
 * Drives a crowd of agents over small generated meshes in fixed steps and checks how they plan,
 * brake, wait, recover and arrive. A fixture owns the mesh and the crowd built on it, and its run
 * loop advances the crowd until a condition holds or simulated time runs out. A destination is
 * first a pending request; the next crowd update turns it into a path, so tests step at least once
 * before reading path results. No wall clock is involved.
 */
#include "platform/nav/nav_crowd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/nav/nav_mesh.h"

namespace platform {
namespace {

constexpr float kStep = 1.0f / 60.0f;

float HorizontalSpeed(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

struct CrowdFixture {
  explicit CrowdFixture(NavGeometry geometry = PlaneGeometry({40, 40}), int capacity = 32)
      : mesh(geometry), crowd(mesh, capacity) {}
  // Runs until done() or the time is up; returns the seconds taken (or the limit).
  float RunUntil(const std::function<bool()>& done, float limit, const std::function<void()>& each = {}) {
    float t = 0.0f;
    // The condition is tested before each step, so one that already holds costs no update. A
    // condition that is never true simply runs the crowd for the whole limit.
    while (t < limit && !done()) {
      crowd.Update(kStep);
      t += kStep;
      // An omitted callback is an empty std::function, which tests false here; calling it would
      // throw.
      if (each) each();
    }
    return t;
  }
  // Members are built in the order they are declared and the crowd is constructed from the mesh,
  // so the mesh must stay first. It is also destroyed last.
  NavMesh mesh;
  NavCrowd crowd;
};

struct ArriveCase {
  const char* name;
  float stoppingDistance;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const ArriveCase& c, std::ostream* os) { *os << c.name; }

class NavCrowdArrival : public ::testing::TestWithParam<ArriveCase> {};

TEST_P(NavCrowdArrival, PlansThenBrakesToAStopAtTheStoppingDistance) {
  CrowdFixture f;
  NavAgentConfig config;
  config.stopping_distance = GetParam().stoppingDistance;
  const auto id = f.crowd.AddAgent({-10, 0, 0}, config);
  ASSERT_TRUE(id);
  const Vec3 goal(10, 0, 0);
  ASSERT_TRUE(f.crowd.SetDestination(*id, goal));
  // The request is accepted but not yet planned: without an update there is no path, and the
  // distance reads as infinity rather than zero, which could pass for arrival.
  EXPECT_TRUE(f.crowd.PathPending(*id));
  EXPECT_FALSE(f.crowd.HasPath(*id));
  EXPECT_EQ(f.crowd.RemainingDistance(*id), NavCrowd::kInfinity);

  f.crowd.Update(kStep);
  EXPECT_FALSE(f.crowd.PathPending(*id));
  EXPECT_TRUE(f.crowd.HasPath(*id));
  EXPECT_EQ(f.crowd.PathStatus(*id), NavPathStatus::Complete);
  EXPECT_NEAR(f.crowd.RemainingDistance(*id), 20.0f, 0.2f);

  float topSpeed = 0.0f, worstAccel = 0.0f;
  Vec3 lastVel = f.crowd.Velocity(*id);
  f.RunUntil([&] { return f.crowd.Arrived(*id); }, 20.0f, [&] {
    const Vec3 v = f.crowd.Velocity(*id);
    topSpeed = std::max(topSpeed, HorizontalSpeed(v));
    // Acceleration is the change of velocity over one step divided by the step's length, so
    // braking counts as much as speeding up.
    worstAccel = std::max(worstAccel, glm::length(v - lastVel) / kStep);
    lastVel = v;
  });
  ASSERT_TRUE(f.crowd.Arrived(*id));
  EXPECT_TRUE(f.crowd.HasPath(*id));
  EXPECT_FALSE(f.crowd.PathPending(*id));
  // What speed is left is braked within the slack.
  f.RunUntil([] { return false; }, 0.5f, [&] {
    // lastVel carries over from the first run, so the step between the two runs is measured as
    // well.
    worstAccel = std::max(worstAccel, glm::length(f.crowd.Velocity(*id) - lastVel) / kStep);
    lastVel = f.crowd.Velocity(*id);
  });
  EXPECT_NEAR(topSpeed, config.speed, 0.05f);
  EXPECT_LE(worstAccel, config.acceleration * 1.05f) << "braked harder than the agent can";
  // The agent rests at the stopping distance from the goal, give or take 0.1 m: with 2.5 it ends
  // near x = 7.5, with 0 near x = 10.
  EXPECT_NEAR(glm::distance(f.crowd.Position(*id), goal), config.stopping_distance, 0.1f);
  EXPECT_NEAR(f.crowd.RemainingDistance(*id), config.stopping_distance, 0.1f);
  EXPECT_LT(HorizontalSpeed(f.crowd.Velocity(*id)), 0.01f);

  // It stays put once there.
  const Vec3 rest = f.crowd.Position(*id);
  f.RunUntil([] { return false; }, 1.0f);
  EXPECT_LT(glm::distance(f.crowd.Position(*id), rest), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavCrowdArrival,
                         ::testing::Values(ArriveCase{"at_the_point", 0.0f}, ArriveCase{"short_of_it", 2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavCrowd, WithoutAutoBrakingKeepsFullSpeedIntoTheGoal) {
  CrowdFixture f;
  // Gives the speed half a metre before the goal as a share of full speed. Both agents live in one
  // crowd, so they get lanes 10 m apart to keep out of each other's way.
  auto speedNearGoal = [&](bool autoBraking, float z) {
    NavAgentConfig config;
    config.auto_braking = autoBraking;
    config.acceleration = 2.0f;  // braking from full speed takes 3 m
    const auto id = f.crowd.AddAgent({-10, 0, z}, config);
    f.crowd.SetDestination(*id, {8, 0, z});
    f.RunUntil([&] { return !f.crowd.PathPending(*id) && f.crowd.RemainingDistance(*id) < 0.5f; }, 20.0f);
    return HorizontalSpeed(f.crowd.Velocity(*id)) / config.speed;
  };
  EXPECT_GT(speedNearGoal(false, -5.0f), 0.9f);
  // Braking evenly at 2 m/s² leaves sqrt(2 * 2 * 0.5) = 1.4 m/s with 0.5 m to go, well under 0.6
  // of a full speed that needs 3 m to stop.
  EXPECT_LT(speedNearGoal(true, 5.0f), 0.6f);
}

TEST(NavCrowd, StoppedAgentWaitsAndKeepsItsPath) {
  CrowdFixture f;
  const auto id = f.crowd.AddAgent({-10, 0, 0}, {});
  f.crowd.SetDestination(*id, {10, 0, 0});
  f.RunUntil([] { return false; }, 2.0f);
  f.crowd.SetStopped(*id, true);
  // The agent is moving when it is told to stop, so it gets time to brake before its resting place
  // is recorded.
  f.RunUntil([] { return false; }, 1.5f);
  const Vec3 held = f.crowd.Position(*id);
  f.RunUntil([] { return false; }, 1.0f);
  EXPECT_LT(glm::distance(f.crowd.Position(*id), held), 0.01f);
  EXPECT_TRUE(f.crowd.HasPath(*id));
  f.crowd.SetStopped(*id, false);
  f.RunUntil([&] { return f.crowd.Arrived(*id); }, 20.0f);
  EXPECT_TRUE(f.crowd.Arrived(*id));
}

TEST(NavCrowd, UnreachableAndOffMeshDestinations) {
  // A wall right across the ground: the far side cannot be reached.
  NavGeometry g = PlaneGeometry({40, 40});
  // The box is placed by its centre: raised 1.5 m, a 3 m high wall stands on the ground. Its 40 m
  // depth matches the ground's, leaving no way round the ends.
  g.Append(BoxGeometry({1, 3, 40}), glm::translate(Mat4(1.0f), Vec3(0, 1.5f, 0)));
  CrowdFixture f(g);
  const auto id = f.crowd.AddAgent({-10, 0, 0}, {});
  ASSERT_TRUE(f.crowd.SetDestination(*id, {10, 0, 0}));
  f.RunUntil([] { return false; }, 10.0f);
  EXPECT_EQ(f.crowd.PathStatus(*id), NavPathStatus::Partial);
  EXPECT_FALSE(f.crowd.Arrived(*id)) << "waits at the wall for a way through";
  // The distance runs to the end of the partial path, not to the goal, so it nears zero while the
  // goal is still over 10 m away. That is why Arrived has to be checked separately.
  EXPECT_LT(f.crowd.RemainingDistance(*id), 0.1f);
  const std::vector<Vec3> planned = f.mesh.FindPath({-10, 0, 0}, {10, 0, 0});
  ASSERT_FALSE(planned.empty());
  // The wall's near face is at x = -0.5, so the path must end at least 0.4 m short of it.
  EXPECT_LT(planned.back().x, -0.9f);
  EXPECT_LT(glm::distance(f.crowd.Position(*id), planned.back()), 0.15f);

  // A point 50 m above the ground has no mesh near it. The refusal also drops the path the agent
  // had, so a failed request does not leave it on its old way.
  EXPECT_FALSE(f.crowd.SetDestination(*id, {0, 50, 0}));
  EXPECT_EQ(f.crowd.PathStatus(*id), NavPathStatus::Invalid);
  EXPECT_FALSE(f.crowd.PathPending(*id));
  EXPECT_FALSE(f.crowd.HasPath(*id));
  EXPECT_EQ(f.crowd.RemainingDistance(*id), NavCrowd::kInfinity);
  EXPECT_FALSE(f.crowd.AddAgent({0, 50, 0}, {}));
}

TEST(NavCrowd, AgentUnderANewObstacleIsPutBackOnTheGround) {
  CrowdFixture f;
  const auto id = f.crowd.AddAgent({0, 0, 0}, {});
  NavObstacleShape truck;
  truck.center = {0.5f, 1.5f, 0};
  truck.half_extents = {1.25f, 1.5f, 4.0f};
  f.mesh.AddObstacle(truck);
  // The obstacle takes effect in the mesh update, so this has to come before the crowd update that
  // moves the agent out.
  f.mesh.Update();
  f.crowd.Update(kStep);
  const Vec3 p = f.crowd.Position(*id);
  EXPECT_TRUE(f.mesh.IsWalkable(p));
  // The truck covers x from -0.75 to 1.75 with the agent inside. It must come out beyond -1.15 or
  // 2.15, sideways, since the truck is 8 m long.
  EXPECT_GT(std::abs(p.x - 0.5f), 1.25f + 0.4f);
  ASSERT_TRUE(f.crowd.SetDestination(*id, {0, 0, 10}));
  f.RunUntil([&] { return f.crowd.Arrived(*id); }, 20.0f);
  EXPECT_TRUE(f.crowd.Arrived(*id));
}

TEST(NavCrowd, GrowsPastItsCapacityKeepingEveryAgentsGoal) {
  CrowdFixture f(PlaneGeometry({40, 40}), 2);
  std::vector<NavCrowd::AgentId> ids;
  for (int i = 0; i < 6; ++i) {
    const auto id = f.crowd.AddAgent({-12, 0, -10.0f + 4.0f * static_cast<float>(i)}, {});
    ASSERT_TRUE(id);
    f.crowd.SetDestination(*id, {12, 0, -10.0f + 4.0f * static_cast<float>(i)});
    ids.push_back(*id);
    // Stepping between additions means the crowd outgrows its two places while earlier agents are
    // already under way; their ids and goals must survive that.
    f.crowd.Update(kStep);
  }
  EXPECT_GE(f.crowd.Capacity(), 6);
  f.crowd.RemoveAgent(ids[0]);
  // The remaining ids are used as they were, so removing one agent must not renumber the others.
  ids.erase(ids.begin());
  f.RunUntil([&] { return std::all_of(ids.begin(), ids.end(), [&](auto id) { return f.crowd.Arrived(id); }); }, 20.0f);
  for (std::size_t i = 0; i < ids.size(); ++i)
    EXPECT_NEAR(f.crowd.Position(ids[i]).x, 12.0f, 0.1f) << "agent " << i;
  EXPECT_THROW(f.crowd.Position(99), std::out_of_range);
}

TEST(NavCrowd, NoTimeNoMovement) {
  CrowdFixture f;
  const auto id = f.crowd.AddAgent({-10, 0, 0}, {});
  f.crowd.SetDestination(*id, {10, 0, 0});
  f.RunUntil([] { return false; }, 1.0f);
  const Vec3 p = f.crowd.Position(*id);
  // A zero step is a valid call, and the position must match exactly, even for an agent at speed.
  for (int i = 0; i < 60; ++i) f.crowd.Update(0.0f);
  EXPECT_EQ(f.crowd.Position(*id), p);
}

}  // namespace
}  // namespace platform
