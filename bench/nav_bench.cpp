// A frame of 30 walkers patrolling loops of points round a parked truck: our navigation
// system inside the engine (scene objects, a patrol component per walker, transforms written
// back) against bare Detour running the same crowd on the same mesh with the same patrol rule.
// Read the figures as the ratio of the pair; the target is within 1.3x. A third figure has the
// truck driving round the yard carved in; the target for it is within 1.5x of the parked one.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_walkable.h"
#include "platform/nav/navigation_system.h"

namespace {

using platform::Vec3;

constexpr int kAgents = 30;
constexpr platform::Micros kFrame = 16667;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;

// Three squares of 20 m, walked in turn by ten agents each, overlapping at the middle.
std::vector<Vec3> Loop(int agent) {
  const float cx = -8.0f + 8.0f * static_cast<float>(agent % 3);
  std::vector<Vec3> square = {{cx - 10, 0, -10}, {cx + 10, 0, -10}, {cx + 10, 0, 10}, {cx - 10, 0, 10}};
  if (agent % 2) std::reverse(square.begin(), square.end());
  std::rotate(square.begin(), square.begin() + agent % 4, square.end());
  return square;
}

Vec3 Start(int agent) { return Loop(agent).back() + Vec3(0.0f, 0.0f, 0.6f * static_cast<float>(agent / 3 - 5)); }

platform::NavGeometry Yard() {
  platform::NavGeometry g = platform::PlaneGeometry({60, 60});
  g.Append(platform::BoxGeometry({1, 3, 6}), glm::translate(platform::Mat4(1.0f), Vec3(-20, 1.5f, 0)));
  g.Append(platform::BoxGeometry({6, 3, 1}), glm::translate(platform::Mat4(1.0f), Vec3(12, 1.5f, 18)));
  return g;
}

platform::NavObstacleShape ParkedTruck() {
  platform::NavObstacleShape s;
  s.center = {0, 1.5f, 0};
  s.half_extents = {1.25f, 1.5f, 4.0f};
  s.yaw_radians = 0.5f;
  return s;
}

// The walker's rule, as the level's patrol component has it.
class Patrol final : public platform::Component {
 public:
  std::vector<Vec3> points;
  void Start() override {
    agent_ = GetComponent<platform::NavAgent>();
    agent_->SetAutoBraking(false);
    Next();
  }
  void Update() override {
    if (!agent_->PathPending() && agent_->RemainingDistance() < 0.5f) {
      ++reached;
      Next();
    }
  }
  int reached = 0;

 private:
  void Next() {
    agent_->SetDestination(points[next_]);
    next_ = (next_ + 1) % points.size();
  }
  platform::NavAgent* agent_ = nullptr;
  std::size_t next_ = 0;
};

void BareDetourCrowd(benchmark::State& state) {
  platform::NavMesh mesh(Yard());
  mesh.AddObstacle(ParkedTruck());
  mesh.Update();
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
  crowd->init(64, 0.5f, &mesh.DetourMesh());
  dtObstacleAvoidanceParams good = *crowd->getObstacleAvoidanceParams(0);
  good.velBias = 0.5f;
  good.adaptiveDivs = 7;
  good.adaptiveRings = 2;
  good.adaptiveDepth = 3;
  crowd->setObstacleAvoidanceParams(2, &good);
  dtCrowdAgentParams params{};
  params.radius = 0.5f;
  params.height = 2.0f;
  params.maxAcceleration = 8.0f;
  params.maxSpeed = 3.5f;
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = 2;

  struct Walker {
    int index;
    std::vector<Vec3> points;
    std::size_t next = 0;
  };
  std::vector<Walker> walkers;
  const float ext[3] = {2, 4, 2};
  auto goNext = [&](Walker& w) {
    dtPolyRef ref = 0;
    float target[3];
    crowd->getNavMeshQuery()->findNearestPoly(&w.points[w.next].x, ext, crowd->getFilter(0), &ref, target);
    crowd->requestMoveTarget(w.index, ref, target);
    w.next = (w.next + 1) % w.points.size();
  };
  for (int i = 0; i < kAgents; ++i) {
    const Vec3 start = Start(i);
    walkers.push_back({crowd->addAgent(&start.x, &params), Loop(i)});
    goNext(walkers.back());
  }
  int reached = 0;
  auto frame = [&] {
    for (Walker& w : walkers) {
      const dtCrowdAgent* ag = crowd->getAgent(w.index);
      if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || !ag->ncorners ||
          !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        continue;
      float d = dtVdist(ag->npos, ag->cornerVerts);
      for (int c = 1; c < ag->ncorners; ++c) d += dtVdist(&ag->cornerVerts[(c - 1) * 3], &ag->cornerVerts[c * 3]);
      if (d < 0.5f) {
        ++reached;
        goNext(w);
      }
    }
    crowd->update(kFrameSeconds, nullptr);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  reached = 0;
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
  // Points reached per simulated second: both sides should walk alike.
  state.counters["points/s"] = static_cast<double>(reached) / (static_cast<double>(state.iterations()) * kFrameSeconds);
}
BENCHMARK(BareDetourCrowd)->Unit(benchmark::kMicrosecond);

void NavigationSystemFrame(benchmark::State& state) {
  const bool driving = state.range(0) != 0;
  platform::Engine engine(platform::EngineOptions{});
  platform::NavigationSystem& nav = platform::InstallNavigation(engine);
  nav.SetExtraGeometry(Yard());
  platform::SceneObject& truck = engine.CreateObject("Truck");
  truck.SetWorldRotation(glm::angleAxis(ParkedTruck().yaw_radians, Vec3(0, 1, 0)));
  auto& obstacle = truck.AddComponent<platform::NavObstacle>();
  obstacle.SetBox(ParkedTruck().half_extents * 2.0f);
  obstacle.SetCenter({0, 1.5f, 0});
  std::vector<Patrol*> patrols;
  for (int i = 0; i < kAgents; ++i) {
    platform::SceneObject& o = engine.CreateObject("Walker");
    o.SetWorldPosition(Start(i));
    o.AddComponent<platform::NavAgent>();
    patrols.push_back(&o.AddComponent<Patrol>());
    patrols.back()->points = Loop(i);
  }
  // Driving: the truck circles the yard at 8 m/s, re-carved every few frames.
  float angle = 0.0f;
  auto drive = [&] {
    if (!driving) return;
    angle += 8.0f / 12.0f * kFrameSeconds;
    truck.SetWorldPosition({12.0f * std::cos(angle), 0, 12.0f * std::sin(angle)});
    truck.SetWorldRotation(glm::angleAxis(-angle, Vec3(0, 1, 0)));
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    drive();
    engine.Tick(kFrame);
  }
  for (Patrol* p : patrols) p->reached = 0;
  for (auto _ : state) {
    drive();
    engine.Tick(kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kAgents);
  int reached = 0;
  for (Patrol* p : patrols) reached += p->reached;
  state.counters["points/s"] = static_cast<double>(reached) / (static_cast<double>(state.iterations()) * kFrameSeconds);
}
BENCHMARK(NavigationSystemFrame)->ArgName("driving_truck")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
