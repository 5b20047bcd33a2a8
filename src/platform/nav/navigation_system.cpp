/*
 * Keeps ground, obstacle and agent components in step with one mesh and one crowd. Animate() runs
 * the path: stale geometry is rebuilt, obstacles are carved, agents are placed or warped to where
 * their objects stand, the crowd steps, and positions and headings go back to the objects. The ids
 * held by agents and obstacles belong to the current mesh and crowd, so a rebuild clears them and
 * the next sync hands out new ones.
 */
#include "platform/nav/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_walkable.h"

namespace platform {
namespace {

// Longer frames are split so an agent never jumps past a corner or through a neighbour.
constexpr float kMaxCrowdStep = 1.0f / 30.0f;
constexpr int kMaxCrowdSteps = 4;
// An object this far from where the system left it was moved by something else.
constexpr float kMovedByHand = 1e-3f;
// Slower than this, an agent keeps its heading.
constexpr float kTurnSpeed = 0.05f;

template <class T>
void Remove(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::string Describe(const Vec3& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

}  // namespace

NavigationSystem::NavigationSystem(Engine& engine, NavMeshSettings settings)
    : engine_(engine), settings_(settings) {}

NavigationSystem::~NavigationSystem() {
  // Components outliving the system (it is freed after the objects) must not call back.
  for (NavAgent* a : agents_) {
    a->system_ = nullptr;
    a->id_.reset();
  }
  for (NavObstacle* o : obstacles_) {
    o->system_ = nullptr;
    o->id_ = 0;
  }
}

void NavigationSystem::SetSettings(const NavMeshSettings& settings) {
  settings_ = settings;
  geometry_dirty_ = true;
}

void NavigationSystem::SetExtraGeometry(NavGeometry geometry) {
  extra_ = std::move(geometry);
  geometry_dirty_ = true;
}

// One faulty walkable throws out of here, which leaves Rebuild() with no mesh at all rather than a
// mesh with a gap.
NavGeometry NavigationSystem::CollectGeometry() const {
  NavGeometry all;
  for (const NavWalkable* w : walkables_) all.Append(w->WorldGeometry());
  all.Append(extra_);
  return all;
}

// ---- registration ------------------------------------------------------------------------

void NavigationSystem::Register(NavWalkable& walkable) {
  walkables_.push_back(&walkable);
  geometry_dirty_ = true;
}

void NavigationSystem::Unregister(NavWalkable& walkable) {
  Remove(walkables_, &walkable);
  geometry_dirty_ = true;
}

// Only lists the agent; SyncAgents() places it, once the mesh is current.
void NavigationSystem::Register(NavAgent& agent) {
  agents_.push_back(&agent);
  agent.id_.reset();
  agent.placement_failed_ = false;
}

void NavigationSystem::Unregister(NavAgent& agent) {
  if (agent.id_ && crowd_) crowd_->RemoveAgent(*agent.id_);
  agent.id_.reset();
  Remove(agents_, &agent);
}

void NavigationSystem::Register(NavObstacle& obstacle) {
  obstacles_.push_back(&obstacle);
  obstacle.id_ = 0;
  obstacle.refused_ = false;
}

void NavigationSystem::Unregister(NavObstacle& obstacle) {
  if (obstacle.id_ && mesh_) mesh_->RemoveObstacle(obstacle.id_);
  obstacle.id_ = 0;
  Remove(obstacles_, &obstacle);
}

// ---- the mesh ----------------------------------------------------------------------------

bool NavigationSystem::RebuildIfNeeded() {
  if (geometry_dirty_) Rebuild();
  return mesh_ != nullptr;
}

void NavigationSystem::Rebuild() {
  // Cleared before the build, so a build that fails is not repeated every frame but waits for the
  // next change.
  geometry_dirty_ = false;
  // Everything placed on the old mesh goes; agents are placed again where their objects stand.
  for (NavAgent* a : agents_) {
    a->id_.reset();
    a->placement_failed_ = false;
  }
  for (NavObstacle* o : obstacles_) o->id_ = 0;
  // The crowd was built on the mesh, so it goes first.
  crowd_.reset();
  mesh_.reset();
  try {
    NavGeometry geometry = CollectGeometry();
    if (geometry.Empty()) return;  // a scene without navigation
    mesh_ = std::make_unique<NavMesh>(geometry, settings_);
    crowd_ = std::make_unique<NavCrowd>(*mesh_, std::max<int>(32, static_cast<int>(agents_.size())));
  } catch (const NavBuildError& e) {
    // The mesh may already exist when the crowd fails. Both are dropped, because Warp() and
    // Animate() test the mesh alone before using the crowd.
    crowd_.reset();
    mesh_.reset();
    engine_.Log().Error(std::string("navigation mesh not built: ") + e.what());
  }
}

namespace {

// A moving obstacle is carved at most this often: each carving rebuilds the tiles it touches.
constexpr float kRecarveInterval = 0.2f;  // seconds

// The box over shape and shape moved by travel, in the box's own frame (upright cylinders
// become the box round them).
NavObstacleShape Swept(const NavObstacleShape& shape, const Vec3& travel) {
  NavObstacleShape box = shape;
  if (shape.kind == NavObstacleShape::Kind::Cylinder) {
    box.kind = NavObstacleShape::Kind::Box;
    box.half_extents = Vec3(shape.radius, shape.height * 0.5f, shape.radius);
    box.yaw_radians = 0.0f;
  }
  const Vec3 right(std::cos(box.yaw_radians), 0.0f, -std::sin(box.yaw_radians));
  const Vec3 forward(std::sin(box.yaw_radians), 0.0f, std::cos(box.yaw_radians));
  // A box of half depth 1 facing +Z and travelling 2 m along +Z gets half depth 2 and a centre 1 m
  // ahead, covering -1 to 3. Vertical travel is left out.
  box.half_extents.x += 0.5f * std::abs(glm::dot(travel, right));
  box.half_extents.z += 0.5f * std::abs(glm::dot(travel, forward));
  box.center += 0.5f * Vec3(travel.x, 0.0f, travel.z);
  return box;
}

}  // namespace

void NavigationSystem::SyncObstacles(float dt) {
  for (NavObstacle* o : obstacles_) {
    const NavObstacleShape shape = o->WorldShape();
    // A frame with no elapsed time counts as standing still.
    const Vec3 velocity = dt > 0.0f ? (shape.center - o->last_center_) / dt : Vec3(0.0f);
    o->last_center_ = shape.center;
    o->since_carved_ += dt;
    auto refuse = [&] {
      o->refused_ = true;
      engine_.Log().Error(o->Object().Path() +
                          " NavObstacle: cannot be carved (a size that is not a finite positive number, larger "
                          "than a navigation tile, or too many obstacles)");
    };
    if (!o->id_) {
      // A refused obstacle stays silent until its shape changes or it is registered again.
      if (o->refused_) continue;
      o->id_ = mesh_->AddObstacle(shape);
      o->carved_at_ = shape;
      o->swept_ = false;
      o->since_carved_ = 0.0f;
      o->shape_changed_ = false;
      if (!o->id_) refuse();
      continue;
    }
    const NavObstacleShape& at = o->carved_at_;
    const float reach = std::max({at.half_extents.x, at.half_extents.z, at.radius});
    float turn = std::abs(shape.yaw_radians - at.yaw_radians);
    // Takes the short way round: headings 3.1 and -3.1 differ by 6.2, which becomes about 0.08.
    turn = std::min(turn, 2.0f * glm::pi<float>() - turn);
    const bool moved = glm::distance(shape.center, at.center) > o->move_threshold_ ||
                       (shape.kind == NavObstacleShape::Kind::Box && turn * reach > o->move_threshold_);
    // With a threshold of 0.1 m and an interval of 0.2 s, anything up to 0.5 m/s counts as still.
    const bool still = glm::length(velocity) * kRecarveInterval <= o->move_threshold_;
    // Moving on within the stretch carved ahead: that carving still holds.
    if (moved && o->swept_ && !still && o->since_carved_ < kRecarveInterval && !o->shape_changed_) continue;
    // A stopped obstacle is carved again even without moving past the threshold, to give back the
    // ground its sweep took ahead of it.
    if (moved || o->shape_changed_ || (o->swept_ && still)) {
      // The plain pose is kept, not the sweep, so later distances are measured from where the
      // obstacle stood.
      o->carved_at_ = shape;
      o->shape_changed_ = false;
      o->swept_ = !still;
      o->since_carved_ = 0.0f;
      // A sweep too long to carve (a jump by hand) falls back to the pose itself.
      bool carved = !still && mesh_->MoveObstacle(o->id_, Swept(shape, velocity * kRecarveInterval));
      if (!carved) {
        o->swept_ = false;
        carved = mesh_->MoveObstacle(o->id_, shape);
      }
      if (!carved) {
        mesh_->RemoveObstacle(o->id_);
        o->id_ = 0;
        refuse();
      }
    }
  }
  // Carvings were only queued so far. Applying them here, before the crowd steps, lets agents plan
  // against the new mesh.
  mesh_->Update();
}

// ---- agents ------------------------------------------------------------------------------

bool NavigationSystem::Place(NavAgent& agent) {
  const Vec3 feet = agent.Object().WorldPosition() - Vec3(0.0f, agent.base_offset_, 0.0f);
  // Recorded even if placement fails, so SyncAgents() can tell when the object has moved and a
  // retry is worthwhile.
  agent.last_written_ = agent.Object().WorldPosition();
  const auto id = crowd_->AddAgent(feet, agent.Config());
  if (!id) {
    if (!agent.placement_failed_)
      engine_.Log().Error(agent.Object().Path() + " NavAgent: no navigation mesh near " + Describe(feet));
    agent.placement_failed_ = true;
    return false;
  }
  agent.id_ = id;
  agent.placement_failed_ = false;
  // The stop state and destination live on the component and are handed over again here, which is
  // how they survive a rebuild.
  crowd_->SetStopped(*id, agent.stopped_);
  if (agent.wants_destination_) crowd_->SetDestination(*id, agent.destination_);
  return true;
}

bool NavigationSystem::Warp(NavAgent& agent, const Vec3& position) {
  if (!RebuildIfNeeded()) return false;
  const Vec3 feet = position - Vec3(0.0f, agent.base_offset_, 0.0f);
  if (!agent.id_) {
    // Checked before the object is touched, so a warp to a point off the mesh leaves it where it
    // was.
    if (!mesh_->ClosestPoint(feet)) return false;
    // Dropped before Place(), which would otherwise send the agent off to its old destination.
    agent.wants_destination_ = false;
    agent.Object().SetWorldPosition(position);
    if (!Place(agent)) return false;
  } else if (!crowd_->Warp(*agent.id_, feet)) {
    return false;
  }
  agent.wants_destination_ = false;
  // The object takes the position the crowd reports. Recording it keeps SyncAgents() from taking
  // the warp for a move by hand.
  agent.last_written_ = crowd_->Position(*agent.id_) + Vec3(0.0f, agent.base_offset_, 0.0f);
  agent.Object().SetWorldPosition(agent.last_written_);
  return true;
}

void NavigationSystem::SyncAgents() {
  if (agents_.empty()) return;
  if (!crowd_) {
    for (NavAgent* a : agents_)
      if (!a->placement_failed_) {
        engine_.Log().Error(a->Object().Path() + " NavAgent: the scene has no navigation mesh");
        a->placement_failed_ = true;
      }
    return;
  }
  for (NavAgent* a : agents_) {
    const Vec3 at = a->Object().WorldPosition();
    if (!a->id_) {
      // A failed placement is tried again once the object has moved.
      if (a->placement_failed_ && glm::distance(at, a->last_written_) <= kMovedByHand) continue;
      Place(*a);
      continue;
    }
    // The agent follows an object moved from outside. If the warp fails, last_written_ stays and
    // WriteBack() returns the object to the agent.
    if (glm::distance(at, a->last_written_) > kMovedByHand) {
      if (crowd_->Warp(*a->id_, at - Vec3(0.0f, a->base_offset_, 0.0f), true)) a->last_written_ = at;
    }
  }
}

void NavigationSystem::WriteBack(float dt) {
  for (NavAgent* a : agents_) {
    if (!a->id_) continue;
    SceneObject& o = a->Object();
    const Vec3 p = crowd_->Position(*a->id_) + Vec3(0.0f, a->base_offset_, 0.0f);
    o.SetWorldPosition(p);
    // Stores what the object reports rather than p, so rounding is not mistaken for a move by
    // hand.
    a->last_written_ = o.WorldPosition();
    const Vec3 v = crowd_->Velocity(*a->id_);
    if (v.x * v.x + v.z * v.z < kTurnSpeed * kTurnSpeed || a->angular_speed_ <= 0.0f) continue;
    const Vec3 f = o.Forward();
    const float current = std::atan2(f.x, f.z);
    const float wanted = std::atan2(v.x, v.z);
    // Turns the shorter way: from 170 to -170 degrees is +20, not -340. At 120 degrees per second
    // and 0.1 s, the clamp below allows 12 of those.
    float delta = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    const float max_turn = glm::radians(a->angular_speed_) * dt;
    delta = std::clamp(delta, -max_turn, max_turn);
    // Replaces the whole rotation with a heading, so any pitch or roll is lost.
    o.SetWorldRotation(glm::angleAxis(current + delta, Vec3(0, 1, 0)));
  }
}

void NavigationSystem::Animate(Engine& engine) {
  if (geometry_dirty_) Rebuild();
  if (!mesh_) {
    // Still called without a mesh, so that each agent reports the lack of one once.
    SyncAgents();
    return;
  }
  const float dt = engine.Time().DeltaTime();
  SyncObstacles(dt);
  SyncAgents();
  // Hand moves and obstacle changes above take effect even while time stands still.
  if (!(dt > 0.0f)) return;
  // A frame of 0.05 s gives two steps of 0.025 s. Past 4/30 s the count stays at four and the
  // steps grow longer instead.
  const int steps = std::min(kMaxCrowdSteps, static_cast<int>(std::ceil(dt / kMaxCrowdStep)));
  for (int i = 0; i < steps; ++i) crowd_->Update(dt / static_cast<float>(steps));
  WriteBack(dt);
}

// May be called repeatedly: a system already installed is returned with its settings untouched.
NavigationSystem& InstallNavigation(Engine& engine) {
  if (auto* existing = engine.GetSystem<NavigationSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<NavigationSystem>(engine));
}

}  // namespace platform
