/*
 * Holds an agent's settings and wishes in the component and passes them to the crowd while the
 * agent has an id there. OnEnable() looks up the navigation system and registers, and OnDisable()
 * undoes both. In between, id_ decides who answers: with an id the crowd does, without one the
 * stored wish and placement_failed_ do. Nothing here assigns id_.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/nav/navigation_system.h"

namespace platform {

NavAgentConfig NavAgent::Config() const {
  NavAgentConfig c;
  c.radius = radius_;
  c.height = height_;
  c.speed = speed_;
  c.acceleration = acceleration_;
  c.stopping_distance = stopping_distance_;
  c.auto_braking = auto_braking_;
  c.avoidance = avoidance_;
  return c;
}

void NavAgent::Reconfigure() {
  // Without an id the new value just stays in its field, from which Config() builds the whole set.
  if (id_ && system_ && system_->Crowd()) system_->Crowd()->Configure(*id_, Config());
}

void NavAgent::SetSpeed(float metres_per_second) {
  speed_ = std::max(metres_per_second, 0.0f);
  Reconfigure();
}

void NavAgent::SetAcceleration(float metres_per_second_squared) {
  acceleration_ = std::max(metres_per_second_squared, 0.0f);
  Reconfigure();
}

// Config() does not carry the turning speed, so the crowd need not be told.
void NavAgent::SetAngularSpeed(float degrees_per_second) { angular_speed_ = std::max(degrees_per_second, 0.0f); }

void NavAgent::SetStoppingDistance(float metres) {
  stopping_distance_ = std::max(metres, 0.0f);
  Reconfigure();
}

void NavAgent::SetRadius(float metres) {
  // The same floor stands in CheckSettings() and in the crowd's ToParams(); change all three
  // together.
  radius_ = std::max(metres, 0.05f);
  Reconfigure();
}

void NavAgent::SetHeight(float metres) {
  height_ = std::max(metres, 0.1f);
  Reconfigure();
}

void NavAgent::SetAutoBraking(bool on) {
  auto_braking_ = on;
  Reconfigure();
}

void NavAgent::SetAvoidance(NavAvoidance avoidance) {
  avoidance_ = avoidance;
  Reconfigure();
}

void NavAgent::SetBaseOffset(float metres) { base_offset_ = metres; }

bool NavAgent::SetDestination(const Vec3& destination) {
  // Stored before any test, so the wish is kept even when the call returns false.
  destination_ = destination;
  wants_destination_ = true;
  if (!system_) return false;
  if (id_) return system_->Crowd()->SetDestination(*id_, destination);
  // Not on the mesh yet: the destination waits for the first placement.
  return !placement_failed_;
}

void NavAgent::ResetPath() {
  wants_destination_ = false;
  if (id_) system_->Crowd()->ResetPath(*id_);
}

bool NavAgent::PathPending() const {
  if (id_) return system_->Crowd()->PathPending(*id_);
  return wants_destination_ && system_ && !placement_failed_;
}

bool NavAgent::HasPath() const { return id_ && system_->Crowd()->HasPath(*id_); }

NavPathStatus NavAgent::PathStatus() const {
  if (id_) return system_->Crowd()->PathStatus(*id_);
  if (!wants_destination_) return NavPathStatus::None;
  return placement_failed_ || !system_ ? NavPathStatus::Invalid : NavPathStatus::None;
}

float NavAgent::RemainingDistance() const {
  if (id_) return system_->Crowd()->RemainingDistance(*id_);
  // Infinity also after a failed placement, so an unplaced agent is not mistaken for one that has
  // arrived.
  return wants_destination_ ? NavCrowd::kInfinity : 0.0f;
}

void NavAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  if (id_) system_->Crowd()->SetStopped(*id_, stopped);
}

bool NavAgent::Warp(const Vec3& position) { return system_ && system_->Warp(*this, position); }

Vec3 NavAgent::Velocity() const { return id_ ? system_->Crowd()->Velocity(*id_) : Vec3(0.0f); }

void NavAgent::CheckSettings() {
  // Scene values out of range are named once, then clamped.
  auto check = [&](float& value, float minimum, const char* field) {
    // A NaN fails this test too and is replaced. A radius of 0.01 is logged and becomes 0.05, so
    // the next enable finds it in range.
    if (value >= minimum) return;
    GetEngine().Log().Error(Object().Path() + " NavAgent: " + field + " must be at least " + std::to_string(minimum) +
                            ", got " + std::to_string(value));
    value = minimum;
  };
  check(speed_, 0.0f, "speed");
  check(acceleration_, 0.0f, "acceleration");
  check(angular_speed_, 0.0f, "angularSpeed");
  check(stopping_distance_, 0.0f, "stoppingDistance");
  check(radius_, 0.05f, "radius");
  check(height_, 0.1f, "height");
}

void NavAgent::OnEnable() {
  // Comes before Register(), so registration sees values already in range.
  CheckSettings();
  system_ = GetEngine().GetSystem<NavigationSystem>();
  if (!system_) {
    GetEngine().Log().Error(Object().Path() + " NavAgent: navigation is not installed");
    return;
  }
  system_->Register(*this);
}

void NavAgent::OnDisable() {
  // Several methods test only id_ before they use system_, so id_ must be empty by the time
  // system_ is null.
  if (system_) system_->Unregister(*this);
  system_ = nullptr;
}

}  // namespace platform
