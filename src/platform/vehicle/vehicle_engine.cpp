/*
 * Models revs and torque. The caller picks FollowWheels or FreeRev each step to move rpm_, and
 * Torque and RevFraction then read it.
 */
#include "platform/vehicle/vehicle_engine.h"

#include <algorithm>

namespace platform {

float VehicleEngine::CurveAt(float fraction) const {
  const auto& curve = settings_->torque_curve;
  if (curve.empty()) return 1.0f;
  if (fraction <= curve.front().x) return curve.front().y;
  for (std::size_t i = 1; i < curve.size(); ++i)
    if (fraction <= curve[i].x) {
      const float span = curve[i].x - curve[i - 1].x;
      // Halfway between (0, 0.55) and (0.45, 1.0) gives 0.775. Two points at the same rpm yield
      // the later one.
      const float t = span > 0.0f ? (fraction - curve[i - 1].x) / span : 1.0f;
      return curve[i - 1].y + (curve[i].y - curve[i - 1].y) * t;
    }
  return curve.back().y;
}

float VehicleEngine::Torque(float throttle) const {
  if (!running_ || rpm_ >= settings_->max_rpm) return 0.0f;
  return settings_->max_torque * CurveAt(rpm_ / settings_->max_rpm) * std::clamp(throttle, 0.0f, 1.0f);
}

void VehicleEngine::FollowWheels(float driven_rpm, float seconds) {
  if (!running_) {
    // A stopped engine runs down to 0 even with the clutch closed.
    FreeRev(0.0f, seconds);
    return;
  }
  // The 2% margin lets the revs pass max_rpm, where Torque cuts out.
  rpm_ = std::clamp(driven_rpm, settings_->idle_rpm, settings_->max_rpm * 1.02f);
}

void VehicleEngine::FreeRev(float throttle, float seconds) {
  // Full throttle by default aims at 600 + 1800 * 0.8 = 2040 rpm, short of the limiter.
  const float target = running_ ? settings_->idle_rpm + std::clamp(throttle, 0.0f, 1.0f) * (settings_->max_rpm - settings_->idle_rpm) * 0.8f : 0.0f;
  const float step = settings_->free_rev_rate * seconds;
  rpm_ = rpm_ < target ? std::min(target, rpm_ + step) : std::max(target, rpm_ - step);
}

float VehicleEngine::RevFraction() const {
  const float span = settings_->max_rpm - settings_->idle_rpm;
  return span > 0.0f ? std::clamp((rpm_ - settings_->idle_rpm) / span, 0.0f, 1.0f) : 0.0f;
}

}  // namespace platform
