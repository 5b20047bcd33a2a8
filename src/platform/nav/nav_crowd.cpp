/*
 * Moves agents over the navigation mesh with a Detour crowd. Update() first lets Steer() set each
 * live agent's top speed, then steps the crowd, then lets Settle() note arrival, failure or lost
 * ground. Callers hold an AgentId, an index into agents_, while crowd_index names the agent inside
 * Detour and may change whenever it is added again, as on a warp, a recovery or a rebuilt crowd.
 * Destinations and flags are kept on this side, so they outlive such changes and paths can be
 * requested anew.
 */
#include "platform/nav/nav_crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/nav/nav_mesh.h"

namespace platform {
namespace {

// Detour slows an agent over its last two radii; our speed profile undoes that down to a
// quarter of that distance, where the agent is as good as there.
constexpr float kSlowDownRadii = 2.0f;
// Bounds the raised speed, and keeps the division in Steer() away from zero when the agent stands
// on the goal.
constexpr float kMaxCompensation = 4.0f;
// An agent is there once this close to its stopping distance.
constexpr float kArriveSlack = 0.05f;
// Auto-braking plans with this share of the acceleration, keeping some in hand.
constexpr float kBrakingShare = 0.85f;
// A path with more corners than this is measured only as far as the corners that fit.
constexpr int kMaxStraightPath = 256;
// How far an agent the mesh vanished under may be moved to get back onto it.
constexpr float kRecoverReach = 16.0f;

float Dist(const float* a, const float* b) { return dtVdist(a, b); }

// The top speed comes apart from the config because Steer() varies it while the configured speed
// stays.
dtCrowdAgentParams ToParams(const NavAgentConfig& c, float max_speed, bool avoid = true) {
  dtCrowdAgentParams p{};
  p.radius = std::max(c.radius, 0.05f);
  p.height = std::max(c.height, 0.1f);
  p.maxAcceleration = std::max(c.acceleration, 0.0f);
  p.maxSpeed = std::max(max_speed, 0.0f);
  // Ranges grow with the agent: a radius of 0.5 gives 6 for neighbours and 15 for path shortcuts.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoid && c.avoidance != NavAvoidance::None) {
    p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // None never gets here, so Low to High, 1 to 4, pick the presets 0 to 3 that Recreate() fills
    // in.
    p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(c.avoidance) - 1);
  }
  p.queryFilterType = 0;
  return p;
}

bool Pending(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int initial_capacity) : mesh_(mesh), crowd_(nullptr, dtFreeCrowd) {
  // At least one place, because AddAgent() grows by doubling and zero would stay zero.
  Recreate(std::max(initial_capacity, 1), mesh.Settings().agent_radius);
}

NavCrowd::~NavCrowd() = default;

// Turns an id into an index and throws for one that is negative, too large or removed. Removed ids
// are handed out again, so a caller must drop its id after RemoveAgent() or it may reach another
// agent.
std::size_t NavCrowd::Slot(AgentId id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= agents_.size() || !agents_[static_cast<std::size_t>(id)].live)
    throw std::out_of_range("no navigation agent " + std::to_string(id));
  return static_cast<std::size_t>(id);
}

// Detour fixes the number of agents and the largest radius at init, so raising either means a new
// crowd. Ids stay good, but pointers taken from the old crowd do not.
void NavCrowd::Recreate(int capacity, float max_radius) {
  // Keep where every agent is and how it moves; paths are planned again.
  std::vector<std::pair<Vec3, Vec3>> saved(agents_.size());
  if (crowd_)
    for (std::size_t i = 0; i < agents_.size(); ++i)
      if (agents_[i].live) {
        const dtCrowdAgent* ag = crowd_->getAgent(agents_[i].crowd_index);
        saved[i] = {Vec3(ag->npos[0], ag->npos[1], ag->npos[2]), Vec3(ag->vel[0], ag->vel[1], ag->vel[2])};
      }

  // Built aside, so if the setup throws, the old crowd and its limits are still in place.
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
  if (!crowd || !crowd->init(capacity, max_radius, &mesh_.DetourMesh()))
    throw std::runtime_error("could not set up a crowd of " + std::to_string(capacity) + " navigation agents");
  // Low, Medium, Good, High: more velocity samples round neighbours.
  const struct {
    unsigned char divs, rings, depth;
    float bias;
  } quality[] = {{5, 2, 1, 0.5f}, {5, 2, 2, 0.5f}, {7, 2, 3, 0.5f}, {7, 3, 3, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    // Preset 0 is the template for all four. Overwriting it in the first round is harmless, as
    // every round sets the same four fields and the rest keep Detour's defaults.
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    p.velBias = quality[i].bias;
    p.adaptiveDivs = quality[i].divs;
    p.adaptiveRings = quality[i].rings;
    p.adaptiveDepth = quality[i].depth;
    crowd->setObstacleAvoidanceParams(i, &p);
  }
  crowd_ = std::move(crowd);
  capacity_ = capacity;
  max_radius_ = max_radius;

  for (std::size_t i = 0; i < agents_.size(); ++i) {
    Agent& a = agents_[i];
    if (!a.live) continue;
    AddToCrowd(saved[i].first, a);
    // Must follow AddToCrowd(), because Detour starts an added agent at rest.
    dtVcopy(crowd_->getEditableAgent(a.crowd_index)->vel, &saved[i].second.x);
    // Agents that have arrived or failed keep that state and get no new request.
    if (a.has_destination && !a.arrived && !a.failed) RequestTarget(a);
  }
}

int NavCrowd::AddToCrowd(const Vec3& on_mesh, Agent& agent) {
  // These two mirror what Detour was last given; Steer() compares against them to decide whether
  // to send parameters again.
  agent.max_speed = agent.config.speed;
  agent.avoiding = true;
  const dtCrowdAgentParams params = ToParams(agent.config, agent.max_speed);
  agent.crowd_index = crowd_->addAgent(&on_mesh.x, &params);
  // Callers make room or remove the agent first, so a full crowd here means the counting is wrong.
  if (agent.crowd_index < 0) throw std::logic_error("navigation crowd is full");
  return agent.crowd_index;
}

std::optional<NavCrowd::AgentId> NavCrowd::AddAgent(const Vec3& position, const NavAgentConfig& config) {
  const auto on_mesh = mesh_.ClosestPoint(position);
  if (!on_mesh) return std::nullopt;
  // Grows before a slot is taken, so the rebuild moves only agents already in the crowd. With 8 of
  // 8 places used the capacity becomes 16; a larger radius alone keeps the capacity.
  if (live_count_ >= capacity_ || config.radius > max_radius_)
    Recreate(live_count_ >= capacity_ ? capacity_ * 2 : capacity_, std::max(max_radius_, config.radius));
  AgentId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<AgentId>(agents_.size());
    agents_.emplace_back();
  }
  Agent& a = agents_[static_cast<std::size_t>(id)];
  // A reused slot must not hand its former agent's destination or flags to the new one.
  a = Agent{};
  a.config = config;
  AddToCrowd(*on_mesh, a);
  a.live = true;
  ++live_count_;
  return id;
}

void NavCrowd::RemoveAgent(AgentId id) {
  Agent& a = agents_[Slot(id)];
  crowd_->removeAgent(a.crowd_index);
  a.live = false;
  a.crowd_index = -1;
  free_.push_back(id);
  --live_count_;
}

void NavCrowd::Configure(AgentId id, const NavAgentConfig& config) {
  Agent& a = agents_[Slot(id)];
  a.config = config;
  if (config.radius > max_radius_) {
    // The rebuild adds every agent from its stored config, this one included, so nothing more is
    // sent. All live agents with an open destination plan again.
    Recreate(capacity_, config.radius);
    return;
  }
  // Sends full speed even for a stopped agent; the next Steer() sees the difference and sets 0
  // again before the crowd moves.
  ApplyParams(a, config.speed, true);
}

void NavCrowd::ApplyParams(Agent& agent, float max_speed, bool avoid) {
  agent.max_speed = max_speed;
  agent.avoiding = avoid;
  const dtCrowdAgentParams params = ToParams(agent.config, max_speed, avoid);
  crowd_->updateAgentParameters(agent.crowd_index, &params);
}

bool NavCrowd::RequestTarget(Agent& agent) {
  const Vec3& ext = mesh_.Settings().query_half_extents;
  dtPolyRef ref = 0;
  Vec3 target(0.0f);
  const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
  // Detour reports success with a zero ref when no polygon lies in the search box, so both are
  // tested.
  if (dtStatusFailed(query->findNearestPoly(&agent.destination.x, &ext.x, crowd_->getFilter(0), &ref, &target.x)) ||
      !ref) {
    agent.failed = true;
    // Drops the former target, or the agent would walk on to a place no longer asked for.
    crowd_->resetMoveTarget(agent.crowd_index);
    return false;
  }
  agent.target = target;
  agent.partial = false;
  // Keeps PathPending() true until the next Settle(), so a caller asking right after the request
  // does not read an old path.
  agent.requested = true;
  agent.remaining_stamp = 0;
  return crowd_->requestMoveTarget(agent.crowd_index, ref, &target.x);
}

// On failure has_destination stays set beside failed, which is how PathStatus() tells Invalid from
// None.
bool NavCrowd::SetDestination(AgentId id, const Vec3& destination) {
  Agent& a = agents_[Slot(id)];
  a.destination = destination;
  a.has_destination = true;
  a.arrived = false;
  a.failed = false;
  return RequestTarget(a);
}

void NavCrowd::ResetPath(AgentId id) {
  Agent& a = agents_[Slot(id)];
  a.has_destination = false;
  a.arrived = false;
  a.failed = false;
  a.requested = false;
  crowd_->resetMoveTarget(a.crowd_index);
}

// Takes effect at the next Steer(). The target is kept, so the agent goes on along its way when
// released.
void NavCrowd::SetStopped(AgentId id, bool stopped) { agents_[Slot(id)].stopped = stopped; }

bool NavCrowd::Warp(AgentId id, const Vec3& position, bool keep_destination) {
  Agent& a = agents_[Slot(id)];
  const auto on_mesh = mesh_.ClosestPoint(position);
  if (!on_mesh) return false;
  // Removing first frees a place for the add below, even in a full crowd. The agent loses its path
  // and its speed.
  crowd_->removeAgent(a.crowd_index);
  AddToCrowd(*on_mesh, a);
  if (keep_destination && a.has_destination && !a.failed) {
    // An agent that had arrived may now be far from its goal and has to walk again.
    a.arrived = false;
    RequestTarget(a);
  } else {
    a.has_destination = false;
    a.arrived = false;
    a.failed = false;
    a.requested = false;
  }
  return true;
}

// Length along the next few corners Detour keeps, or nothing when the goal is not among them. With
// no corners it is the straight line to the corridor's target.
std::optional<float> NavCrowd::CornerDistance(const Agent& agent) const {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowd_index);
  if (ag->ncorners == 0) return Dist(ag->npos, ag->corridor.getTarget());
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
  float d = Dist(ag->npos, &ag->cornerVerts[0]);
  for (int i = 1; i < ag->ncorners; ++i) d += Dist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
  return d;
}

// Measures the whole remaining corridor, which costs a path query, so callers try CornerDistance()
// first. Falls back to the straight line when the query yields nothing.
float NavCrowd::PathDistance(const Agent& agent) const {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowd_index);
  float corners[kMaxStraightPath * 3];
  int n = 0;
  const dtPathCorridor& c = ag->corridor;
  if (c.getPathCount() == 0 ||
      dtStatusFailed(crowd_->getNavMeshQuery()->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                                                 corners, nullptr, nullptr, &n, kMaxStraightPath)) ||
      n == 0)
    return Dist(ag->npos, c.getTarget());
  float d = Dist(ag->npos, corners);
  for (int i = 1; i < n; ++i) d += Dist(&corners[(i - 1) * 3], &corners[i * 3]);
  return d;
}

void NavCrowd::Steer(Agent& agent) {
  const NavAgentConfig& c = agent.config;
  if (agent.stopped) {
    // The zero speed is sent once, not every frame.
    if (agent.max_speed != 0.0f || !agent.avoiding) ApplyParams(agent, 0.0f, true);
    return;
  }
  // Starts from the full speed with avoidance on, which also restores an agent after braking, a
  // stop or its last steps.
  float speed = c.speed;
  bool avoid = true;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowd_index);
  if (agent.has_destination && !agent.arrived && !agent.failed && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    const std::optional<float> to_goal = CornerDistance(agent);
    if (c.auto_braking && c.acceleration > 0.0f) {
      std::optional<float> dist = to_goal;
      if (!dist) {
        // The goal lies beyond the corners in view: look further only when braking could matter.
        float seen = ag->ncorners ? Dist(ag->npos, ag->cornerVerts) : 0.0f;
        for (int i = 1; i < ag->ncorners; ++i) seen += Dist(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
        // Compares with the braking distance v * v / (2 * a): speed 3.5 and acceleration 8 give
        // about 0.77, so a goal further off costs no path query.
        if (seen < c.speed * c.speed / (2.0f * c.acceleration) + c.stopping_distance) dist = PathDistance(agent);
      }
      if (dist) {
        // Aim a step ahead and a little under the limit: Detour follows a frame behind.
        const float ahead = *dist - c.stopping_distance - dtVlen(ag->vel) * last_dt_;
        // With acceleration 8 and 0.5 left this allows about 2.6. Inside the stopping distance
        // ahead is negative, and the clamp keeps the root valid and the speed 0.
        speed = std::min(speed, std::sqrt(2.0f * kBrakingShare * c.acceleration * std::max(ahead, 0.0f)));
      }
    }
    if (to_goal && ag->ncorners > 0) {
      // Undo Detour's slow-down. Avoidance samples velocities up to the (raised) top speed, too
      // coarsely this close, so the last steps go straight; other agents are still pushed apart.
      const float slow = std::max(c.radius, 0.05f) * kSlowDownRadii;
      // Flat distance, as Detour uses for its own slow-down.
      const float d2 = dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
      if (d2 < slow) {
        // With radius 0.5, slow is 1: at distance 0.5 the speed doubles and cancels Detour's
        // halving. From 0.25 inwards the factor stays 4, so the agent does slow down there.
        speed *= slow / std::max(d2, slow / kMaxCompensation);
        avoid = false;
      }
    }
  }
  if (speed != agent.max_speed || avoid != agent.avoiding) ApplyParams(agent, speed, avoid);
}

void NavCrowd::Settle(Agent& agent, float dt) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowd_index);
  // The crowd has now seen the request, so from here Detour's own target state tells whether it is
  // pending.
  agent.requested = false;
  if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
    // The mesh went from under it (an obstacle carved over it): back to the nearest ground.
    const Vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Searches 16 to each side but only twice the agent's height up and down, which makes a
    // landing on another storey less likely.
    const auto on_mesh = mesh_.ClosestPoint(at, Vec3(kRecoverReach, agent.config.height * 2.0f, kRecoverReach));
    // With no ground in reach nothing changes, and a later Update() tries again.
    if (!on_mesh) return;
    crowd_->removeAgent(agent.crowd_index);
    AddToCrowd(*on_mesh, agent);
    if (agent.has_destination && !agent.arrived && !agent.failed) RequestTarget(agent);
    return;
  }
  if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) agent.failed = true;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) agent.partial = ag->partial;
  if (!agent.has_destination || agent.arrived || agent.failed || agent.stopped ||
      ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial)
    return;  // at the end of a partial path it waits: Detour re-plans, so a way that opens is taken
  const std::optional<float> to_goal = CornerDistance(agent);
  const float step = dtVlen(ag->vel) * dt;
  // The slack grows to one step's travel so a fast agent does not run past its goal: speed 3.5
  // with a dt of 0.02 gives 0.07 instead of 0.05.
  if (to_goal && *to_goal <= agent.config.stopping_distance + std::max(kArriveSlack, step)) {
    // Letting go of the target leaves Detour to brake what speed is left.
    agent.arrived = true;
    crowd_->resetMoveTarget(agent.crowd_index);
  }
}

void NavCrowd::Update(float dt) {
  // Written this way round to turn away NaN as well as zero. While time stands still, requests
  // stay pending.
  if (!(dt > 0.0f)) return;
  last_dt_ = dt;
  for (Agent& a : agents_)
    if (a.live) Steer(a);
  crowd_->update(dt, nullptr);
  // Makes the distances cached by RemainingDistance() out of date.
  ++updates_;
  for (Agent& a : agents_)
    if (a.live) Settle(a, dt);
}

Vec3 NavCrowd::Position(AgentId id) const {
  const dtCrowdAgent* ag = crowd_->getAgent(agents_[Slot(id)].crowd_index);
  return Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
}

Vec3 NavCrowd::Velocity(AgentId id) const {
  const dtCrowdAgent* ag = crowd_->getAgent(agents_[Slot(id)].crowd_index);
  return Vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
}

bool NavCrowd::PathPending(AgentId id) const {
  const Agent& a = agents_[Slot(id)];
  if (!a.has_destination || a.failed || a.arrived) return false;
  return a.requested || Pending(*crowd_->getAgent(a.crowd_index));
}

bool NavCrowd::HasPath(AgentId id) const {
  const Agent& a = agents_[Slot(id)];
  if (!a.has_destination || a.failed) return false;
  // Arrival lets go of Detour's target, so the corridor can no longer answer; the path counts as
  // held until it is reset or replaced.
  if (a.arrived) return true;
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowd_index);
  if (a.requested) return false;
  // When Detour plans again by itself the agent still follows its earlier path; a first request
  // has none yet.
  if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) return ag->targetReplan;
  return ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->corridor.getPathCount() > 0;
}

NavPathStatus NavCrowd::PathStatus(AgentId id) const {
  const Agent& a = agents_[Slot(id)];
  if (!a.has_destination) return NavPathStatus::None;
  if (a.failed) return NavPathStatus::Invalid;
  // Also reads Complete while a new request is pending, because RequestTarget() clears partial and
  // only Settle() sets it again.
  return a.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavCrowd::RemainingDistance(AgentId id) const {
  const Agent& a = agents_[Slot(id)];
  if (!a.has_destination) return 0.0f;
  if (a.failed || PathPending(id)) return kInfinity;
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowd_index);
  // The target has been let go by now, so the stored point serves, in a straight line.
  if (a.arrived) return Dist(ag->npos, &a.target.x);
  // Measured at most once per Update(), however often it is asked, since PathDistance() may run a
  // query.
  if (a.remaining_stamp != updates_) {
    const std::optional<float> corners = CornerDistance(a);
    a.remaining = corners ? *corners : PathDistance(a);
    a.remaining_stamp = updates_;
  }
  return a.remaining;
}

}  // namespace platform
