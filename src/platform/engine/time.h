#pragma once
// Engine time. Kept as integer microseconds so that sixty 1/60 s frames make exactly one
// second of waits; seconds as floats are derived for components.
#include <cstdint>

namespace platform {

using Micros = std::int64_t;

constexpr Micros SecondsToMicros(double seconds) {
  return static_cast<Micros>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr double MicrosToSeconds(Micros micros) { return static_cast<double>(micros) * 1e-6; }

class TimeState {
 public:
  // Scaled time: stands still while the time scale is 0.
  // Inside FixedUpdate and physics steps this is the fixed step.
  float DeltaTime() const {
    return static_cast<float>(MicrosToSeconds(in_fixed_step_ ? fixed_step_ : scaled_delta_));
  }
  double Time() const { return MicrosToSeconds(scaled_now_); }
  Micros ScaledNow() const { return scaled_now_; }
  // Real time: goes on whatever the time scale.
  float UnscaledDeltaTime() const { return static_cast<float>(MicrosToSeconds(real_delta_)); }
  double RealTime() const { return MicrosToSeconds(real_now_); }
  Micros RealNow() const { return real_now_; }

  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

  float FixedDeltaTime() const { return static_cast<float>(MicrosToSeconds(fixed_step_)); }
  Micros FixedStep() const { return fixed_step_; }
  void SetFixedStep(Micros step) { fixed_step_ = step > 0 ? step : fixed_step_; }

  std::int64_t FrameCount() const { return frame_count_; }

  // Called by the frame loop only.
  void Advance(Micros real_delta);
  void SetInFixedStep(bool in_step) { in_fixed_step_ = in_step; }
  Micros ScaledDelta() const { return scaled_delta_; }

 private:
  Micros real_now_ = 0;
  Micros real_delta_ = 0;
  Micros scaled_now_ = 0;
  Micros scaled_delta_ = 0;
  Micros fixed_step_ = 20000;  // 50 Hz
  float time_scale_ = 1.0f;
  std::int64_t frame_count_ = 0;
  bool in_fixed_step_ = false;
};

// Where real time comes from: the wall clock when playing, a simulated one in headless runs.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Micros Now() = 0;
};

class SteadyClock final : public Clock {
 public:
  Micros Now() override;
};

class SimulatedClock final : public Clock {
 public:
  Micros Now() override { return now_; }
  void Advance(Micros delta) { now_ += delta; }

 private:
  Micros now_ = 0;
};

}  // namespace platform
