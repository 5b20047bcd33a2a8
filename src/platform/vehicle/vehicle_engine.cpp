#include "platform/vehicle/vehicle_engine.h"

#include <algorithm>

namespace platform {

float VehicleEngine::CurveAt(float fraction) const {
  const auto& curve = settings_->torqueCurve;
  if (curve.empty()) return 1.0f;
  if (fraction <= curve.front().x) return curve.front().y;
  for (std::size_t i = 1; i < curve.size(); ++i)
    if (fraction <= curve[i].x) {
      const float span = curve[i].x - curve[i - 1].x;
      const float t = span > 0.0f ? (fraction - curve[i - 1].x) / span : 1.0f;
      return curve[i - 1].y + (curve[i].y - curve[i - 1].y) * t;
    }
  return curve.back().y;
}

float VehicleEngine::Torque(float throttle) const {
  if (!running_ || rpm_ >= settings_->maxRpm) return 0.0f;
  return settings_->maxTorque * CurveAt(rpm_ / settings_->maxRpm) * std::clamp(throttle, 0.0f, 1.0f);
}

void VehicleEngine::FollowWheels(float drivenRpm, float seconds) {
  if (!running_) {
    FreeRev(0.0f, seconds);
    return;
  }
  rpm_ = std::clamp(drivenRpm, settings_->idleRpm, settings_->maxRpm * 1.02f);
}

void VehicleEngine::FreeRev(float throttle, float seconds) {
  const float target = running_ ? settings_->idleRpm + std::clamp(throttle, 0.0f, 1.0f) * (settings_->maxRpm - settings_->idleRpm) * 0.8f : 0.0f;
  const float step = settings_->freeRevRate * seconds;
  rpm_ = rpm_ < target ? std::min(target, rpm_ + step) : std::max(target, rpm_ - step);
}

float VehicleEngine::RevFraction() const {
  const float span = settings_->maxRpm - settings_->idleRpm;
  return span > 0.0f ? std::clamp((rpm_ - settings_->idleRpm) / span, 0.0f, 1.0f) : 0.0f;
}

}  // namespace platform
