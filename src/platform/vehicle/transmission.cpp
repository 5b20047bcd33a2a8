#include "platform/vehicle/transmission.h"

#include <algorithm>

namespace platform {

void Transmission::StartGearChange(int gear) {
  const int top = std::max(1, ForwardGears());
  gear = gear < 0 ? kReverse : std::clamp(gear, 1, top);
  if (gear == gear_) return;
  gear_ = gear;
  shiftLeft_ = settings_->shiftTime;
}

float Transmission::Ratio() const {
  if (!Engaged()) return 0.0f;
  if (gear_ == kReverse) return -settings_->reverseRatio * settings_->finalDrive;
  if (settings_->gearRatios.empty()) return settings_->finalDrive;
  return settings_->gearRatios[static_cast<std::size_t>(gear_ - 1)] * settings_->finalDrive;
}

void Transmission::Update(float engineRpm, float throttle, float seconds) {
  if (shiftLeft_ > 0.0f) {
    shiftLeft_ = std::max(0.0f, shiftLeft_ - seconds);
    return;
  }
  if (gear_ < 1 || neutral_) return;
  if (engineRpm > settings_->shiftUpRpm && gear_ < ForwardGears() && throttle > 0.05f) StartGearChange(gear_ + 1);
  else if (engineRpm < settings_->shiftDownRpm && gear_ > 1) StartGearChange(gear_ - 1);
}

}  // namespace platform
