#pragma once
// Autopilot: drives the VehicleController on its object without a player. It follows a route
// of points forward (pure pursuit on the rear axle, slowing for corners and for the last
// point), and it couples: it lines the truck up ahead of a trailer's coupling point along the
// trailer's axis, then reverses straight back until the truck's coupling stands over it.
// It works through the semi-automatic gearbox, stopping before it changes direction.
// Hands off, it only works out what it would do (Wanted(), WantsReverse()) and leaves pedals,
// steering and gears to whoever drives: the level's autoplay, through the HUD. Units: m, km/h.
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class ComponentRegistry;
class SceneObject;
class VehicleController;

class Autopilot final : public Component {
 public:
  enum class Mode { Idle, Route, LineUp, Reverse, Arrived };

  void DriveRoute(std::vector<Vec3> points, bool loop = false);
  // point: the trailer's coupling point, its forward (+z) the trailer's forward.
  // coupling: the object at this truck's coupling.
  void ReverseOnto(const SceneObject& point, const SceneObject& coupling);
  void Stop();

  // Hands off: plan only. Wanted() is the input it would give this step and WantsReverse() the
  // direction it needs; it neither sets the input nor changes gear.
  void SetHandsOff(bool hands_off) { hands_off_ = hands_off; }
  const VehicleInput& Wanted() const { return wanted_; }
  bool WantsReverse() const { return wants_reverse_; }
  // Pulling a trailer whose wheels are this far behind the coupling (m): bends are taken wide,
  // so that the trailer, cutting inside them, keeps to the route. 0: no trailer.
  void SetTrailerReach(float metres) { trailer_reach_ = metres; }
  // The route is driven no faster than this (km/h); 0 stops the truck where it is. Negative: no cap.
  void SetSpeedCap(float kmh) { speed_cap_ = kmh; }
  // How far along the route the rear axle is, from its first point (m).
  float RouteProgress() const { return progress_; }
  std::size_t Segment() const { return segment_; }

  Mode State() const { return mode_; }
  bool Arrived() const { return mode_ == Mode::Arrived; }
  // Distance of the rear axle from the path it is following, at the last step.
  float CrossTrackError() const { return cross_track_; }
  // Coupling mode: how far the truck's coupling still is from the point along the trailer axis.
  float RemainingToCoupling() const { return remaining_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  friend void RegisterVehicleComponents(ComponentRegistry&);
  struct Pose {
    Vec3 rear;      // rear axle, world
    Vec3 heading;   // horizontal unit forward
    float speed;    // km/h, signed
    float wheelbase;
  };
  // The line the truck backs along: through the coupling point, along its forward.
  struct CouplingLine {
    Vec3 base, axis, side;
    Vec3 coupling;  // the truck's coupling, world
    float Along(const Vec3& p) const { return glm::dot(p - base, axis); }
    float Across(const Vec3& p) const { return std::abs(glm::dot(p - base, side)); }
  };
  Pose Read(const VehicleController& truck) const;
  // nullopt, with the autopilot idle and the pedals released, when either end is gone.
  std::optional<CouplingLine> Line(VehicleController& truck);
  void FollowRoute(VehicleController& truck, const Pose& pose);
  void LineUp(VehicleController& truck, const Pose& pose);
  void Back(VehicleController& truck, const Pose& pose);
  // Pedals toward a speed (km/h, along the chosen direction), in the gear that direction needs.
  void Hold(VehicleController& truck, const Pose& pose, float speed, bool reverse, float steer);
  bool Standing(const Pose& pose) const;
  void Apply(VehicleController& truck, const VehicleInput& in);

  std::vector<Ref<SceneObject>> route_;
  bool loop_ = false;
  float cruise_speed_ = 20.0f;
  float corner_speed_ = 10.0f;
  float reverse_speed_ = 4.0f;
  float arrive_radius_ = 3.0f;
  bool drive_on_start_ = false;

  Mode mode_ = Mode::Idle;
  std::vector<Vec3> points_;
  std::vector<float> along_;  // route distance of each point from the first
  std::size_t segment_ = 0;
  Ref<SceneObject> coupling_point_;
  Ref<SceneObject> coupling_;
  float cross_track_ = 0.0f;
  float remaining_ = 0.0f;
  float progress_ = 0.0f;
  bool hands_off_ = false;
  VehicleInput wanted_;
  bool wants_reverse_ = false;
  float speed_cap_ = -1.0f;
  float trailer_reach_ = 0.0f;
  float drift_ = 0.0f;  // m, the coupling's summed drift off the line it backs along
};

}  // namespace platform
