#include "platform/vehicle/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/vehicle/transmission.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

namespace {

constexpr float kLineUpSpeed = 7.0f;    // km/h
constexpr float kStagingDistance = 7.0f;  // m of coupling ahead of the point before backing
constexpr float kMaxSwing = 1.5f;         // m a bend is taken wide at most, for a trailer
constexpr float kCornerHorizon = 40.0f;   // m of route ahead looked at for sharp corners
constexpr float kSharpCorner = 0.6f;      // rad of turn at a route point that is a corner to slow for
constexpr float kCornerBraking = 0.8f;    // m/s^2 planned in slowing for one
constexpr float kCornerMargin = 4.0f;     // m before it where corner pace is reached
constexpr float kDriftGain = 0.3f;        // 1/s: how fast the aim moves against drift off the line
constexpr float kMaxDriftAim = 0.8f;      // m aimed beside the line at most

Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : Vec3(0.0f, 0.0f, 1.0f);
}

// Angle from one horizontal direction to another, positive to the right (+x of +z).
float SignedAngle(const Vec3& from, const Vec3& to) {
  return std::atan2(from.z * to.x - from.x * to.z, from.x * to.x + from.z * to.z);
}

// Pure pursuit: the steering angle that brings the reference point onto the target.
float Pursue(const Vec3& reference, const Vec3& travel, const Vec3& target, float wheelbase) {
  Vec3 to_target = target - reference;
  to_target.y = 0.0f;
  const float distance = std::max(0.5f, glm::length(to_target));
  const float alpha = SignedAngle(travel, to_target);
  return std::atan(2.0f * wheelbase * std::sin(alpha) / distance);
}

}  // namespace

void Autopilot::Start() {
  if (!drive_on_start_) return;
  std::vector<Vec3> points;
  for (auto& r : route_)
    if (r) points.push_back(r->WorldPosition());
  DriveRoute(std::move(points), loop_);
}

void Autopilot::DriveRoute(std::vector<Vec3> points, bool loop) {
  auto* truck = GetComponent<VehicleController>();
  points_.clear();
  if (truck && !loop) points_.push_back(Read(*truck).rear);
  for (auto& p : points) points_.push_back(p);
  if (loop && !points_.empty()) points_.push_back(points_.front());
  loop_ = loop;
  segment_ = 0;
  progress_ = 0.0f;
  along_.assign(1, 0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i)
    along_.push_back(along_.back() + glm::length(Vec3(points_[i].x - points_[i - 1].x, 0.0f, points_[i].z - points_[i - 1].z)));
  mode_ = points_.size() >= 2 ? Mode::Route : Mode::Idle;
}

void Autopilot::ReverseOnto(const SceneObject& point, const SceneObject& coupling) {
  coupling_point_ = const_cast<SceneObject*>(&point);
  coupling_ = const_cast<SceneObject*>(&coupling);
  mode_ = Mode::LineUp;
  drift_ = 0.0f;
}

void Autopilot::Stop() { mode_ = Mode::Arrived; }

Autopilot::Pose Autopilot::Read(const VehicleController& truck) const {
  const SceneObject& o = truck.Object();
  return Pose{o.TransformPoint(truck.RearAxleLocal()), Flat(o.Forward()), truck.SpeedKmh(), truck.Wheelbase()};
}

bool Autopilot::Standing(const Pose& pose) const { return std::abs(pose.speed) < 0.5f; }

void Autopilot::Apply(VehicleController& truck, const VehicleInput& in) {
  wanted_ = in;
  if (!hands_off_) truck.SetInput(in);
}

void Autopilot::FixedUpdate() {
  auto* truck = GetComponent<VehicleController>();
  if (!truck) return;
  if (!hands_off_) truck->SetSemiAutomaticGear(true);
  const Pose pose = Read(*truck);
  switch (mode_) {
    case Mode::Idle: wanted_ = VehicleInput{}; return;
    case Mode::Route: FollowRoute(*truck, pose); break;
    case Mode::LineUp: LineUp(*truck, pose); break;
    case Mode::Reverse: Back(*truck, pose); break;
    case Mode::Arrived: Apply(*truck, VehicleInput{0.0f, 1.0f, 0.0f, Standing(pose)}); break;
  }
}

void Autopilot::Hold(VehicleController& truck, const Pose& pose, float speed, bool reverse, float steer) {
  const int gear = truck.Gear();
  const bool wrong_gear = reverse ? gear != Transmission::kReverse : gear == Transmission::kReverse;
  VehicleInput in;
  in.steer = std::clamp(steer, -1.0f, 1.0f);
  wants_reverse_ = reverse;
  if (wrong_gear || truck.Neutral()) {
    // Stop before changing direction.
    in.brake = 1.0f;
    if (Standing(pose) && !hands_off_) {
      truck.SetNeutral(false);
      truck.StartGearChange(reverse ? Transmission::kReverse : 1);
    }
    Apply(truck, in);
    return;
  }
  const float along = reverse ? -pose.speed : pose.speed;
  const float error = speed - along;
  if (speed <= 0.0f) in.brake = 1.0f;
  else if (error > 0.0f) in.throttle = std::clamp(0.12f * error + 0.15f, 0.0f, 1.0f);
  else if (error < -1.5f) in.brake = std::clamp(-0.08f * error, 0.0f, 1.0f);
  Apply(truck, in);
}

void Autopilot::FollowRoute(VehicleController& truck, const Pose& pose) {
  // Move along the segments the rear axle has passed.
  auto project = [&](std::size_t i, float& t) {
    const Vec3 a = points_[i], b = points_[i + 1];
    Vec3 ab = b - a;
    ab.y = 0.0f;
    Vec3 ap = pose.rear - a;
    ap.y = 0.0f;
    const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    t = std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f);
    Vec3 closest = a + ab * t;
    closest.y = pose.rear.y;
    return glm::distance(closest, pose.rear);
  };
  float t = 0.0f;
  float distance = project(segment_, t);
  while (segment_ + 2 < points_.size()) {
    float tn = 0.0f;
    const float next = project(segment_ + 1, tn);
    if (t < 1.0f && next >= distance) break;
    ++segment_;
    distance = next;
    t = tn;
  }
  if (loop_ && segment_ + 2 >= points_.size() && t >= 1.0f) {
    segment_ = 0;
    distance = project(0, t);
  }
  cross_track_ = distance;
  progress_ = along_[segment_] + (along_[segment_ + 1] - along_[segment_]) * t;

  // The point a lookahead further along the path.
  const float speed_ms = std::abs(pose.speed) / 3.6f;
  const float lookahead = std::clamp(5.0f + 0.6f * speed_ms, 5.0f, 12.0f);
  auto walk = [&](float ahead, bool& at_end) {
    std::size_t i = segment_;
    Vec3 from = points_[i] + (points_[i + 1] - points_[i]) * t;
    at_end = false;
    for (;;) {
      const Vec3 to = points_[i + 1];
      const float len = glm::length(Vec3(to.x - from.x, 0.0f, to.z - from.z));
      if (len >= ahead) return from + (to - from) * (ahead / std::max(len, 1e-6f));
      ahead -= len;
      from = to;
      if (++i + 1 >= points_.size()) {
        if (!loop_) {
          at_end = true;
          return to;
        }
        i = 0;
      }
    }
  };
  bool at_end = false;
  Vec3 target = walk(lookahead, at_end);
  bool end_ahead = false;
  const Vec3 far = walk(lookahead + 15.0f, end_ahead);
  const float bend = SignedAngle(Flat(target - pose.rear), Flat(far - target));
  if (trailer_reach_ > 0.0f) {
    // A trailer cuts a bend of radius R by about reach^2 / 2R; swing out as much.
    const float radius = 15.0f / std::max(std::abs(bend), 0.05f);
    const float swing = std::min(kMaxSwing, trailer_reach_ * trailer_reach_ / (2.0f * radius));
    const Vec3 ahead = Flat(target - pose.rear);
    const Vec3 right(ahead.z, 0.0f, -ahead.x);
    target -= right * (bend > 0.0f ? swing : -swing);
  }
  const float steer = Pursue(pose.rear, pose.heading, target, pose.wheelbase) / std::max(truck.MaxSteerAngle(), 0.05f);

  // Slow for corners ahead and for the end of the route.
  float speed = cruise_speed_;
  const float turn = std::abs(bend);
  if (turn > 0.35f) speed = std::min(speed, corner_speed_);
  // Sharp corners further on: slow in time, braking gently, to be at corner pace there.
  {
    float ahead = glm::length(Vec3(points_[segment_ + 1].x - pose.rear.x, 0.0f, points_[segment_ + 1].z - pose.rear.z));
    for (std::size_t i = segment_ + 1; i + 1 < points_.size() && ahead < kCornerHorizon; ++i) {
      const Vec3 in = Flat(points_[i] - points_[i - 1]), out = Flat(points_[i + 1] - points_[i]);
      if (std::abs(SignedAngle(in, out)) > kSharpCorner) {
        const float v = corner_speed_ / 3.6f;
        speed = std::min(speed, 3.6f * std::sqrt(v * v + 2.0f * kCornerBraking * std::max(0.0f, ahead - kCornerMargin)));
      }
      ahead += glm::length(Vec3(points_[i + 1].x - points_[i].x, 0.0f, points_[i + 1].z - points_[i].z));
    }
  }
  if (speed_cap_ >= 0.0f) speed = std::min(speed, speed_cap_);
  if (!loop_) {
    float to_end = glm::length(Vec3(points_.back().x - pose.rear.x, 0.0f, points_.back().z - pose.rear.z));
    if (segment_ + 2 < points_.size()) to_end = std::max(to_end, lookahead);
    speed = std::min(speed, 3.6f * std::sqrt(2.0f * 0.8f * std::max(0.0f, to_end - arrive_radius_ * 0.5f)) + 2.0f);
    if (segment_ + 2 >= points_.size() && (to_end < arrive_radius_ || t >= 1.0f)) {
      mode_ = Mode::Arrived;
      speed = 0.0f;
    }
  }
  Hold(truck, pose, speed, false, steer);
}

std::optional<Autopilot::CouplingLine> Autopilot::Line(VehicleController& truck) {
  const SceneObject* point = coupling_point_.Get();
  const SceneObject* coupling = coupling_.Get();
  if (!point || !coupling) {
    mode_ = Mode::Idle;
    wanted_ = VehicleInput{};
    if (!hands_off_) truck.ClearInput();
    return std::nullopt;
  }
  const Vec3 axis = Flat(point->Forward());
  return CouplingLine{point->WorldPosition(), axis, Vec3(axis.z, 0.0f, -axis.x), coupling->WorldPosition()};
}

void Autopilot::LineUp(VehicleController& truck, const Pose& pose) {
  const auto line = Line(truck);
  if (!line) return;
  const float t_rear = line->Along(pose.rear);
  const float t_coupling = line->Along(line->coupling);
  const float lateral = std::max(line->Across(pose.rear), line->Across(line->coupling));
  const float heading_error = std::abs(SignedAngle(pose.heading, line->axis));
  cross_track_ = lateral;
  remaining_ = t_coupling;
  const bool lined = lateral < 0.08f && heading_error < 0.02f && t_coupling > kStagingDistance;
  // On a cross slope the truck may never line up exactly: near enough, it backs on and
  // corrects on the way.
  const bool near_enough = lateral < 0.6f && heading_error < 0.05f && t_coupling > kStagingDistance + 8.0f;
  const bool far_out = t_coupling > kStagingDistance + 40.0f;
  if ((lined || near_enough || far_out) && Standing(pose)) {
    mode_ = Mode::Reverse;
    return;
  }
  const float lookahead = 6.0f;
  const Vec3 target = line->base + line->axis * (std::max(t_rear, 0.0f) + lookahead);
  const float steer = Pursue(pose.rear, pose.heading, target, pose.wheelbase) / std::max(truck.MaxSteerAngle(), 0.05f);
  Hold(truck, pose, lined || near_enough || far_out ? 0.0f : kLineUpSpeed, false, steer);
}

void Autopilot::Back(VehicleController& truck, const Pose& pose) {
  const auto line = Line(truck);
  if (!line) return;
  const float t_rear = line->Along(pose.rear);
  remaining_ = line->Along(line->coupling);
  cross_track_ = line->Across(line->coupling);
  if (remaining_ <= 0.02f) {
    mode_ = Mode::Arrived;
    Hold(truck, pose, 0.0f, true, 0.0f);
    return;
  }
  if (cross_track_ > 1.2f) {
    // Drifted off the line: pull forward and try again.
    mode_ = Mode::LineUp;
    return;
  }
  // Backing up, the rear axle leads and steering acts the other way round. On a cross slope
  // the truck slides off the line as it goes; what it has drifted, summed, is aimed against.
  const float lookahead = 4.0f;
  const float drift = glm::dot(line->coupling - line->base, line->side);
  drift_ = std::clamp(drift_ + drift * kDriftGain * Time().FixedDeltaTime(), -kMaxDriftAim, kMaxDriftAim);
  const Vec3 target = line->base + line->axis * (t_rear - lookahead) - line->side * drift_;
  const float steer =
      -Pursue(pose.rear, -pose.heading, target, pose.wheelbase) / std::max(truck.MaxSteerAngle(), 0.05f);
  const float speed = std::clamp(remaining_ * 1.5f, 1.2f, reverse_speed_);
  Hold(truck, pose, speed, true, steer);
}

}  // namespace platform
