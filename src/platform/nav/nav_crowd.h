#pragma once
// NavCrowd: agents walking a NavMesh, on Detour's crowd.
//
// The crowd plans each agent's path (a quick search at once, the rest spread over frames, so a
// destination is "pending" for a frame or more), steers it along the path round other agents
// and walls, and keeps it on the mesh. On top of Detour we add how an agent arrives:
//   - with auto-braking it slows so that it stops at its stopping distance, braking no harder
//     than its acceleration;
//   - without it keeps full speed up to the destination (for agents that walk on to the next
//     point) and, once there, stops only as fast as its acceleration allows.
// Detour's own slow-down over the last two radii is undone, so these hold.
//
// An agent the mesh vanishes under (an obstacle carved over it) is moved to the nearest
// walkable point rather than left stuck. Agent ids stay valid until removed, even when the
// crowd grows.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/math.h"

class dtCrowd;

namespace platform {

class NavMesh;

// How carefully an agent picks a velocity round others: more samples cost more time.
enum class NavAvoidance { None, Low, Medium, Good, High };

struct NavAgentConfig {
  float radius = 0.5f;            // m
  float height = 2.0f;            // m
  float speed = 3.5f;             // m/s, top speed
  float acceleration = 8.0f;      // m/s², also the braking limit
  float stopping_distance = 0.0f;  // m, arrive this far from the destination
  bool auto_braking = true;
  NavAvoidance avoidance = NavAvoidance::Good;
};

enum class NavPathStatus {
  None,      // no destination
  Complete,  // the path reaches the destination
  Partial,   // the destination cannot be reached; the path ends as close as it gets
  Invalid,   // the destination is off the mesh, or no path could be found
};

class NavCrowd {
 public:
  using AgentId = int;

  explicit NavCrowd(NavMesh& mesh, int initial_capacity = 32);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  NavMesh& Mesh() const { return mesh_; }

  // Places an agent on the mesh point nearest position; nullopt when there is none nearby.
  std::optional<AgentId> AddAgent(const Vec3& position, const NavAgentConfig& config);
  void RemoveAgent(AgentId id);
  void Configure(AgentId id, const NavAgentConfig& config);
  const NavAgentConfig& Config(AgentId id) const { return agents_[Slot(id)].config; }

  // False (and no path) when the destination is off the mesh.
  bool SetDestination(AgentId id, const Vec3& destination);
  void ResetPath(AgentId id);
  // A stopped agent brakes and waits, keeping its path.
  void SetStopped(AgentId id, bool stopped);
  // Moves the agent to the mesh point nearest position; false (and unmoved) when there is none.
  bool Warp(AgentId id, const Vec3& position, bool keep_destination = false);

  // Advances every agent by dt seconds; dt <= 0 changes nothing.
  void Update(float dt);

  Vec3 Position(AgentId id) const;
  Vec3 Velocity(AgentId id) const;
  // The destination as asked for, and the mesh point the path leads to.
  Vec3 Destination(AgentId id) const { return agents_[Slot(id)].destination; }
  bool PathPending(AgentId id) const;
  bool HasPath(AgentId id) const;
  NavPathStatus PathStatus(AgentId id) const;
  // Distance along the path to its end; 0 with no destination, infinity while the first path
  // is pending.
  float RemainingDistance(AgentId id) const;
  bool IsStopped(AgentId id) const { return agents_[Slot(id)].stopped; }
  // Reached the destination (within the stopping distance) and let go of the target. An agent
  // whose destination cannot be reached waits at the end of its path instead, and goes on
  // once a way opens.
  bool Arrived(AgentId id) const { return agents_[Slot(id)].arrived; }

  int AgentCount() const { return live_count_; }
  int Capacity() const { return capacity_; }

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

 private:
  struct Agent {
    bool live = false;
    int crowd_index = -1;
    NavAgentConfig config;
    bool has_destination = false;
    bool failed = false;     // destination off the mesh
    bool requested = false;  // asked for, and the crowd has not run since
    bool arrived = false;
    bool partial = false;    // the last path found ends short of the destination
    bool stopped = false;
    Vec3 destination{0.0f};
    Vec3 target{0.0f};       // on the mesh
    float max_speed = -1.0f;  // as last handed to Detour
    bool avoiding = true;
    mutable std::uint64_t remaining_stamp = 0;
    mutable float remaining = 0.0f;
  };

  std::size_t Slot(AgentId id) const;
  void Recreate(int capacity, float max_radius);
  int AddToCrowd(const Vec3& on_mesh, Agent& agent);
  bool RequestTarget(Agent& agent);
  void ApplyParams(Agent& agent, float max_speed, bool avoid);
  void Steer(Agent& agent);
  void Settle(Agent& agent, float dt);
  // Distance along the corners Detour has found; nullopt when they do not reach the goal.
  std::optional<float> CornerDistance(const Agent& agent) const;
  float PathDistance(const Agent& agent) const;

  NavMesh& mesh_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  int capacity_ = 0;
  float max_radius_ = 0.0f;
  std::vector<Agent> agents_;
  std::vector<AgentId> free_;
  int live_count_ = 0;
  std::uint64_t updates_ = 1;
  float last_dt_ = 0.0f;
};

}  // namespace platform
