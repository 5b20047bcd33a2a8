/*
 * Runs navigation inside a whole engine, where agents, obstacles and walkable surfaces are
 * components on scene objects. The fixture installs the navigation system, registers its
 * components and offers builders for ground, walls, walkers and trucks; tests then advance frames
 * and read positions back from the objects. Changes to components or objects take effect as frames
 * run, so most checks follow at least one frame. The last test uses an engine of its own to load
 * the same components from scene files and to check the errors logged for faulty ones.
 */
#include "platform/nav/navigation_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_walkable.h"
#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::EngineHarness;
using testing_support::TempDir;
using testing_support::WriteFile;

// Walks its agent round a closed loop of points without stopping, as the level's walkers do.
class LoopWalker final : public Component {
 public:
  std::vector<Vec3> points;
  std::vector<int> visited;  // each point as the walker turns away from it
  // Starts far above any real speed, so the first reading always replaces it.
  float slowestTurn = 1e9f;  // speed when moving on to the next point, m/s

  void Start() override {
    // The agent is looked up on the same object, so it must have been added there already; the
    // pointer does not own it.
    agent_ = GetComponent<NavAgent>();
    agent_->SetAutoBraking(false);
    GotoNextPoint();
  }
  void Update() override {
    // While a path is pending, the distance does not yet describe the new point, so the walker
    // waits for the plan before judging it.
    if (!agent_->PathPending() && agent_->RemainingDistance() < 0.5f) {
      // next_ already names the point after the current target, so the one reached is next_ - 1.
      // Adding the size first keeps it from going negative: with 4 points and next_ = 0 it gives
      // 3.
      visited.push_back((next_ + static_cast<int>(points.size()) - 1) % static_cast<int>(points.size()));
      slowestTurn = std::min(slowestTurn, glm::length(agent_->Velocity()));
      GotoNextPoint();
    }
  }

 private:
  void GotoNextPoint() {
    // An empty list must stop here, since the index below would be out of range and the remainder
    // a division by zero.
    if (points.empty()) return;
    agent_->SetDestination(points[static_cast<std::size_t>(next_)]);
    next_ = (next_ + 1) % static_cast<int>(points.size());
  }
  NavAgent* agent_ = nullptr;
  int next_ = 0;
};

// Horizontal distance from p to the footprint of a box turned by yaw (0 inside).
float DistanceToFootprint(const Vec3& p, const NavObstacleShape& s) {
  const Vec3 d = p - s.center;
  // Undoes the box's yaw so that its sides line up with the axes. A truck turned 90 degrees then
  // still has its long side measured along lz.
  const float lx = std::cos(s.yaw_radians) * d.x - std::sin(s.yaw_radians) * d.z;
  const float lz = std::sin(s.yaw_radians) * d.x + std::cos(s.yaw_radians) * d.z;
  const float ox = std::max(std::abs(lx) - s.half_extents.x, 0.0f);
  const float oz = std::max(std::abs(lz) - s.half_extents.z, 0.0f);
  return std::sqrt(ox * ox + oz * oz);
}

class Navigation : public ::testing::Test {
 protected:
  // harness_ is a member and so is fully built before this body runs, which makes engine() usable
  // here. The system is installed before tests create objects that depend on it.
  Navigation() {
    nav_ = &InstallNavigation(engine());
    RegisterNavComponents(engine().Registry());
  }
  Engine& engine() { return harness_.engine(); }

  SceneObject& Ground(float size = 40.0f) {
    SceneObject& o = engine().CreateObject("Ground");
    o.AddComponent<NavWalkable>().SetPlane({size, size});
    return o;
  }
  // at is the centre of the wall and size its full extent, so a 3 m high wall stands on the ground
  // at y = 1.5.
  SceneObject& Wall(const Vec3& at, const Vec3& size) {
    SceneObject& o = engine().CreateObject("Wall");
    o.SetWorldPosition(at);
    o.AddComponent<NavWalkable>().SetBox(size);
    return o;
  }
  NavAgent& Walker(const Vec3& at, const std::string& name = "Walker") {
    SceneObject& o = engine().CreateObject(name);
    o.SetWorldPosition(at);
    return o.AddComponent<NavAgent>();
  }
  // The object's origin is on the ground and the box is raised by half its height, covering 0 to 3
  // m. The component takes full sizes and the yaw is in degrees, while the shape read back from
  // WorldShape has half extents and radians.
  NavObstacle& Truck(const Vec3& at, float yawDegrees) {
    SceneObject& o = engine().CreateObject("Truck");
    o.SetWorldPosition(at);
    o.SetLocalEulerAngles({0, yawDegrees, 0});
    NavObstacle& obstacle = o.AddComponent<NavObstacle>();
    obstacle.SetBox({2.5f, 3.0f, 8.0f});
    obstacle.SetCenter({0, 1.5f, 0});
    return obstacle;
  }

  EngineHarness harness_;
  // Points at the system returned by InstallNavigation; the fixture does not own it.
  NavigationSystem* nav_ = nullptr;
};

TEST_F(Navigation, AgentsWalkALoopOfPointsWithoutStopping) {
  Ground();
  const std::vector<Vec3> square = {{-8, 0, -8}, {8, 0, -8}, {8, 0, 8}, {-8, 0, 8}};
  std::vector<LoopWalker*> walkers;
  for (int i = 0; i < 3; ++i) {
    NavAgent& agent = Walker({-12.0f + 2.0f * static_cast<float>(i), 0, -12});
    auto& loop = agent.Object().AddComponent<LoopWalker>();
    // The points are filled in before the first frame, because Start sends the walker to the first
    // of them.
    loop.points = square;
    walkers.push_back(&loop);
  }
  harness_.Frames(1);
  EXPECT_TRUE(walkers[0]->GetComponent<NavAgent>()->PathPending() ||
              walkers[0]->GetComponent<NavAgent>()->HasPath());
  harness_.Seconds(45.0);
  for (LoopWalker* w : walkers) {
    // Eight visits need the approach, at most 5.7 m, and seven sides of 16 m: about 118 m, or 34 s
    // at 3.5 m/s. That leaves some 11 s for cornering and for giving way to the others.
    ASSERT_GE(w->visited.size(), 8u) << "two laps of 64 m at 3.5 m/s fit in 45 s";
    for (std::size_t i = 0; i < w->visited.size(); ++i) EXPECT_EQ(w->visited[i], static_cast<int>(i % 4));
    EXPECT_GT(w->slowestTurn, 0.8f * 3.5f) << "slowed down at a point";
  }
  // The agent carries its object, facing where it goes.
  NavAgent* agent = walkers[0]->GetComponent<NavAgent>();
  const Vec3 v = agent->Velocity();
  // Normalising a velocity of zero would give NaN, so the test first makes sure the agent is
  // moving.
  ASSERT_GT(glm::length(v), 1.0f);
  // A dot product of 0.9 allows about 26 degrees between heading and movement.
  EXPECT_GT(glm::dot(agent->Object().Forward(), glm::normalize(v)), 0.9f);
  EXPECT_NEAR(agent->Object().WorldPosition().y, 0.0f, 0.05f);
}

TEST_F(Navigation, AgentsSteerRoundATruckWithoutEnteringIt) {
  Ground();
  NavObstacle& truck = Truck({0, 0, 0}, 70.0f);
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 5; ++i) {
    NavAgent& a = Walker({-12, 0, -3.0f + 1.5f * static_cast<float>(i)});
    // Starts and goals are mirrored in z, from -3 to 3 for the first agent and 3 to -3 for the
    // last, so the straight lines cross where the truck stands.
    a.SetDestination({12, 0, 3.0f - 1.5f * static_cast<float>(i)});
    agents.push_back(&a);
  }
  harness_.Frames(1);
  // The truck does not move in this test, so one reading of its footprint serves all frames.
  const NavObstacleShape footprint = truck.WorldShape();
  float closest = 1e9f;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    harness_.Frames(1);
    // The minimum is taken on every one of the 1200 frames; checking just the end would miss an
    // agent that cut through on the way.
    for (NavAgent* a : agents) closest = std::min(closest, DistanceToFootprint(a->Object().WorldPosition(), footprint));
  }
  // Positions are body centres, so clearance is the 0.5 m radius less 0.1 m of slack.
  EXPECT_GT(closest, 0.5f - 0.1f) << "an agent's body (radius 0.5 m) overlapped the truck";
  for (NavAgent* a : agents) {
    EXPECT_FALSE(a->PathPending());
    EXPECT_LT(a->RemainingDistance(), 0.1f);
    EXPECT_GT(a->Object().WorldPosition().x, 11.0f);
  }
}

TEST_F(Navigation, SwitchingAnObstacleOffOpensTheWay) {
  Ground();
  // Two walls leave a gap at the middle; the truck stands in it.
  Wall({0, 1.5f, -11.5f}, {1, 3, 17});
  Wall({0, 1.5f, 11.5f}, {1, 3, 17});
  // Each wall reaches from 3 to 20 m off the middle, leaving a 6 m gap. The truck is 8 m long
  // along z, so it plugs the gap with a metre to spare at both ends.
  NavObstacle& truck = Truck({0, 0, 0}, 0.0f);
  NavAgent& agent = Walker({-10, 0, 0});
  agent.SetDestination({10, 0, 0});
  harness_.Seconds(8.0);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  EXPECT_LT(agent.Object().WorldPosition().x, -1.0f) << "waits on its side";

  truck.SetEnabled(false);
  // No new destination is given: the agent must notice by itself that the way is open and complete
  // its partial path.
  harness_.Seconds(10.0);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  EXPECT_NEAR(agent.Object().WorldPosition().x, 10.0f, 0.1f);

  // Switched on again, it closes the way back.
  truck.SetEnabled(true);
  agent.SetDestination({-10, 0, 0});
  harness_.Seconds(8.0);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  EXPECT_GT(agent.Object().WorldPosition().x, 1.0f);
}

TEST_F(Navigation, ADrivingTruckStaysCarvedAndIsCarvedWhereItStops) {
  Ground(60.0f);
  NavObstacle& truck = Truck({0, 0, -12}, 0.0f);
  harness_.Frames(1);
  // The body checks below would mean nothing if the truck had not been carved to begin with.
  ASSERT_TRUE(truck.IsCarved());
  const Vec3 start = truck.WorldShape().center;
  // The shape's centre is 1.5 m up, so the point is set down to ground level before the mesh is
  // asked.
  auto walkable = [&](const Vec3& p) { return nav_->Mesh()->IsWalkable({p.x, 0.0f, p.z}, 0.2f); };
  // Forward along +Z at 8 m/s for two seconds: between re-carvings the whole body stays cut out,
  // and the road just ahead of it is blocked too, for much of the time.
  int blocked_ahead = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // 8 / 60 is about 0.13 m a frame, so 120 frames take the truck 16 m, from z = -12 to 4, well
    // within the 60 m ground.
    truck.Object().SetWorldPosition(truck.Object().WorldPosition() + Vec3(0, 0, 8.0f / 60.0f));
    harness_.Frames(1);
    const NavObstacleShape body = truck.WorldShape();
    // The probes lie just inside the half length of 4 m and half width of 1.25 m, so a carving
    // that lagged behind the truck would show at its front.
    for (float along : {-3.9f, 0.0f, 3.9f})
      for (float across : {-1.2f, 1.2f})
        ASSERT_FALSE(walkable(body.center + Vec3(across, 0, along))) << "frame " << frame << " at " << along;
    // 5.3 m ahead of the centre is the half length, the agent radius of 0.5 m and 0.8 m more, so
    // carving the body where it stands would not reach it.
    if (!walkable(body.center + Vec3(0, 0, 4.0f + 0.5f + 0.8f))) ++blocked_ahead;
  }
  EXPECT_GT(blocked_ahead, 120 / 3);
  // The truck's tail is by now at about z = 0, 12 m past the starting point.
  EXPECT_TRUE(walkable(start)) << "the ground it left is given back";
  // Stopped: the stretch carved ahead is given back, the body stays cut out.
  harness_.Frames(2);
  const NavObstacleShape body = truck.WorldShape();
  EXPECT_FALSE(walkable(body.center + Vec3(0, 0, 3.9f)));
  EXPECT_TRUE(walkable(body.center + Vec3(0, 0, 4.0f + 0.5f + 0.8f))) << "still carved ahead after stopping";
  EXPECT_TRUE(walkable(body.center - Vec3(0, 0, 4.0f + 0.5f + 0.8f)));
}

TEST_F(Navigation, TimeScaleZeroHoldsAgentsStill) {
  Ground();
  NavAgent& agent = Walker({-10, 0, 0});
  agent.SetDestination({10, 0, 0});
  harness_.Seconds(1.0);
  const Vec3 held = agent.Object().WorldPosition();
  engine().Time().SetTimeScale(0.0f);
  harness_.Seconds(2.0);
  // Exact equality is meant: with time scaled to zero, frames still run but must not nudge the
  // agent at all.
  EXPECT_EQ(agent.Object().WorldPosition(), held);
  // One second at 3.5 m/s uses up at most 3.5 of the 20 m, and the path must still be there during
  // the pause.
  EXPECT_GT(agent.RemainingDistance(), 15.0f);
  engine().Time().SetTimeScale(1.0f);
  harness_.Seconds(1.0);
  EXPECT_GT(agent.Object().WorldPosition().x, held.x + 2.0f);
}

TEST_F(Navigation, ObjectsMovedByHandTakeTheirAgentAlong) {
  Ground();
  NavAgent& agent = Walker({-10, 0, 0});
  agent.SetDestination({10, 0, 0});
  harness_.Seconds(1.0);
  // The object is moved behind the agent's back; the next frame must bring the agent to it rather
  // than pull the object back.
  agent.Object().SetWorldPosition({5, 0, 8});
  harness_.Frames(1);
  EXPECT_LT(glm::distance(agent.Object().WorldPosition(), Vec3(5, 0, 8)), 0.2f);
  // From (5, 8) to (10, 0) is about 9.4 m, under 3 s of walking, so six seconds leave ample time.
  harness_.Seconds(6.0);
  EXPECT_LT(glm::distance(agent.Object().WorldPosition(), Vec3(10, 0, 0)), 0.1f) << "kept its destination";

  // Unlike a move by hand, Warp gives up the path, and it places the object at once, with no frame
  // in between. It returns false for a point off the mesh.
  EXPECT_TRUE(agent.Warp({-5, 0, -5}));
  EXPECT_FALSE(agent.HasPath());
  EXPECT_LT(glm::distance(agent.Object().WorldPosition(), Vec3(-5, 0, -5)), 0.01f);
  EXPECT_FALSE(agent.Warp({100, 0, 100}));
}

TEST(NavigationScene, LoadsFromSceneFilesAndNamesFaultyObjects) {
  TempDir content;
  // The silo's 30 m radius is the one fault in this scene: it must be reported without keeping the
  // ground, truck or walker from working.
  WriteFile(content.Path() / "scenes" / "Yard.json", R"({"objects": [
    {"name": "Ground", "components": [{"type": "NavWalkable", "shape": "HeightField", "size": [40, 2, 40],
       "samplesX": 2, "samplesZ": 2, "heights": [0, 0, 0, 0]}]},
    {"name": "Truck", "position": [0, 0, 0], "components": [
       {"type": "NavObstacle", "shape": "Box", "size": [2.5, 3, 8], "center": [0, 1.5, 0]}]},
    {"name": "Silo", "position": [15, 0, 15], "components": [{"type": "NavObstacle", "shape": "Cylinder", "radius": 30}]},
    {"name": "Walker", "position": [0, 0, -10], "components": [
       {"type": "NavAgent", "speed": 2.0, "stoppingDistance": 1.0, "avoidance": "High"}]}
  ]})");
  WriteFile(content.Path() / "scenes" / "Broken.json", R"({"objects": [
    {"name": "Hills", "components": [{"type": "NavWalkable", "shape": "HeightField", "size": [40, 2, 40],
       "samplesX": 3, "samplesZ": 3, "heights": [0, 0, 0]}]},
    {"name": "Walker", "components": [{"type": "NavAgent"}]}
  ]})");
  EngineHarness harness(content.Path());
  Engine& engine = harness.engine();
  NavigationSystem& nav = InstallNavigation(engine);
  // Installing twice must hand back the system already there, not a second one.
  EXPECT_EQ(&InstallNavigation(engine), &nav);
  // Scene files name components by type, so the types are registered before the first scene is
  // loaded.
  RegisterNavComponents(engine.Registry());

  engine.LoadSceneNow("Yard");
  NavAgent* agent = engine.FindObjectOfType<NavAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->Speed(), 2.0f);
  EXPECT_EQ(agent->Avoidance(), NavAvoidance::High);
  agent->SetDestination({0, 0, 10});
  // At 2 m/s, 25 s cover up to 50 m, enough for the 20 m line plus the way round the truck.
  harness.Seconds(25.0);
  ASSERT_NE(nav.Mesh(), nullptr);
  EXPECT_TRUE(engine.FindObjectOfType<NavObstacle>()->IsCarved());
  EXPECT_NEAR(agent->RemainingDistance(), 1.0f, 0.1f) << "went round the truck and stopped short";
  // Counting exactly one entry after 25 s of frames proves the error is not repeated every frame.
  EXPECT_EQ(engine.Log().Count("error: /Silo NavObstacle: cannot be carved (a size that is not a finite positive "
                               "number, larger than a navigation tile, or too many obstacles)"),
            1u);

  // Loading a second scene must also let go of the first one's mesh: the failed build leaves none,
  // so agents here cannot walk on Yard's ground.
  engine.LoadSceneNow("Broken");
  harness.Frames(1);
  EXPECT_EQ(nav.Mesh(), nullptr);
  EXPECT_TRUE(engine.Log().Contains(
      "error: navigation mesh not built: /Hills NavWalkable: a height field of 3 by 3 samples needs 9 heights, got 3"));
  EXPECT_TRUE(engine.Log().Contains("error: /Walker NavAgent: the scene has no navigation mesh"));
  // Without a mesh, a request is refused with false rather than throwing.
  EXPECT_FALSE(engine.FindObjectOfType<NavAgent>()->SetDestination({1, 0, 1}));
}

}  // namespace
}  // namespace platform
