/*
 * Holds the gear and a shift timer: a change made by StartGearChange sets both, and Ratio gives 0
 * until Update has run the timer down.
 */
#include "platform/vehicle/transmission.h"

#include <algorithm>

namespace platform {

void Transmission::StartGearChange(int gear) {
  const int top = std::max(1, ForwardGears());
  // 0 becomes 1st, as neutral is a flag of its own; with six gears, 9 becomes 6.
  gear = gear < 0 ? kReverse : std::clamp(gear, 1, top);
  if (gear == gear_) return;
  gear_ = gear;
  shift_left_ = settings_->shift_time;
}

float Transmission::Ratio() const {
  if (!Engaged()) return 0.0f;
  if (gear_ == kReverse) return -settings_->reverse_ratio * settings_->final_drive;
  if (settings_->gear_ratios.empty()) return settings_->final_drive;
  // 1st by default: 6.0 * 6.0 = 36.
  return settings_->gear_ratios[static_cast<std::size_t>(gear_ - 1)] * settings_->final_drive;
}

void Transmission::Update(float engine_rpm, float throttle, float seconds) {
  if (shift_left_ > 0.0f) {
    shift_left_ = std::max(0.0f, shift_left_ - seconds);
    return;
  }
  if (gear_ < 1 || neutral_) return;
  if (engine_rpm > settings_->shift_up_rpm && gear_ < ForwardGears() && throttle > 0.05f) StartGearChange(gear_ + 1);
  else if (engine_rpm < settings_->shift_down_rpm && gear_ > 1) StartGearChange(gear_ - 1);
}

}  // namespace platform
