#pragma once
// NavAgent: moves its object over the navigation mesh towards a destination.
//
// The navigation system places the agent on the mesh, runs the crowd once per frame in scaled
// time (a time scale of 0 holds every agent still) and then writes the agent's position to the
// object and turns it, at most angularSpeed degrees a second, to face the way it moves. An
// object moved by hand is taken as a jump: the agent goes there and keeps its destination.
//
// A destination set before the agent is on the mesh (its first frame) waits for it; until the
// crowd has planned a path, PathPending() is true and RemainingDistance() is infinity.
#include <array>
#include <optional>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/nav/nav_crowd.h"

namespace platform {

class ComponentRegistry;
class NavigationSystem;

class NavAgent final : public Component {
 public:
  // Motion settings (units in NavAgentConfig).
  float Speed() const { return speed_; }
  void SetSpeed(float metres_per_second);
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float metres_per_second_squared);
  float AngularSpeed() const { return angular_speed_; }  // degrees per second
  void SetAngularSpeed(float degrees_per_second);
  float StoppingDistance() const { return stopping_distance_; }
  void SetStoppingDistance(float metres);
  float Radius() const { return radius_; }
  void SetRadius(float metres);
  float Height() const { return height_; }
  void SetHeight(float metres);
  bool AutoBraking() const { return auto_braking_; }
  void SetAutoBraking(bool on);
  NavAvoidance Avoidance() const { return avoidance_; }
  void SetAvoidance(NavAvoidance avoidance);
  // Height of the object's origin above the agent's feet on the mesh.
  float BaseOffset() const { return base_offset_; }
  void SetBaseOffset(float metres);

  // False when the destination is off the mesh (or the agent cannot be placed on one).
  bool SetDestination(const Vec3& destination);
  const Vec3& Destination() const { return destination_; }
  void ResetPath();
  bool PathPending() const;
  bool HasPath() const;
  NavPathStatus PathStatus() const;
  float RemainingDistance() const;
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  // Moves the agent (and its object) to the mesh point nearest position and drops its path.
  bool Warp(const Vec3& position);
  Vec3 Velocity() const;
  bool IsOnNavMesh() const { return id_.has_value(); }
  NavAgentConfig Config() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  friend void RegisterNavComponents(ComponentRegistry&);

  void Reconfigure();
  void CheckSettings();

  float speed_ = 3.5f;
  float acceleration_ = 8.0f;
  float angular_speed_ = 120.0f;
  float stopping_distance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool auto_braking_ = true;
  NavAvoidance avoidance_ = NavAvoidance::Good;
  float base_offset_ = 0.0f;
  Vec3 destination_{0.0f};
  bool wants_destination_ = false;  // set and not reset: re-applied when the mesh is rebuilt
  bool stopped_ = false;

  NavigationSystem* system_ = nullptr;
  std::optional<NavCrowd::AgentId> id_;
  bool placement_failed_ = false;  // logged once; tried again when the mesh or object changes
  Vec3 last_written_{0.0f};        // the object position the system last wrote
};

}  // namespace platform

template <>
struct platform::EnumNames<platform::NavAvoidance> {
  static constexpr std::array<std::string_view, 5> names{"None", "Low", "Medium", "Good", "High"};
};
