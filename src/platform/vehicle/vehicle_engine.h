#pragma once
// The truck's engine: off until started, revs between idle and the limiter, torque from a
// curve over the rev range. Units: N·m, rpm, rpm/s.
#include <vector>

#include "platform/engine/math.h"

namespace platform {

struct EngineSettings {
  float max_torque = 1500.0f;  // N·m at the curve's peak
  float idle_rpm = 600.0f;
  float max_rpm = 2400.0f;     // the limiter
  // (rpm / maxRpm, torque / maxTorque), rising in rpm.
  std::vector<Vec2> torque_curve{{0.0f, 0.55f}, {0.45f, 1.0f}, {0.75f, 1.0f}, {1.0f, 0.75f}};
  float free_rev_rate = 2500.0f;  // rpm/s the engine gains or loses with the clutch open
};

class VehicleEngine {
 public:
  explicit VehicleEngine(const EngineSettings& settings) : settings_(&settings) {}

  void Start() { running_ = true; }
  void Stop() { running_ = false; }
  bool Running() const { return running_; }
  float Rpm() const { return rpm_; }

  // Torque at the flywheel for a throttle of 0..1 at the present revs; none off or at the limiter.
  float Torque(float throttle) const;
  // Clutch closed: the revs follow the wheels (never below idle while running).
  void FollowWheels(float driven_rpm, float seconds);
  // Clutch open (neutral, shifting): the revs rise with throttle and fall back to idle.
  void FreeRev(float throttle, float seconds);
  // 0 at idle, 1 at the limiter.
  float RevFraction() const;

 private:
  float CurveAt(float fraction) const;
  const EngineSettings* settings_;
  bool running_ = false;
  float rpm_ = 0.0f;
};

}  // namespace platform
