#pragma once
// The gearbox: forward gears 1..N, reverse and neutral. Automatic: it picks forward gears by
// revs and goes into reverse when the driver brakes at a standstill. Semi-automatic: the
// driver picks drive, reverse or neutral (the gear lever) and the box still shifts up and down
// within the forward gears. A shift takes shiftTime, with no drive during it.
#include <vector>

namespace platform {

struct TransmissionSettings {
  std::vector<float> gear_ratios{6.0f, 4.2f, 3.0f, 2.1f, 1.45f, 1.0f};  // 1st .. top
  float reverse_ratio = 6.0f;
  float final_drive = 6.0f;
  float efficiency = 0.9f;
  float shift_up_rpm = 2100.0f;
  float shift_down_rpm = 1100.0f;
  float shift_time = 0.4f;  // s
};

class Transmission {
 public:
  static constexpr int kReverse = -1;
  static constexpr int kNeutral = 0;

  explicit Transmission(const TransmissionSettings& settings) : settings_(&settings) {}

  bool SemiAutomatic() const { return semi_automatic_; }
  void SetSemiAutomatic(bool semi) { semi_automatic_ = semi; }
  // Starts a change to a gear (kReverse or 1..N); the drive returns after the shift time.
  void StartGearChange(int gear);
  bool Neutral() const { return neutral_; }
  void SetNeutral(bool neutral) { neutral_ = neutral; }

  // The gear engaged or being engaged: kReverse, or 1..N.
  int Gear() const { return gear_; }
  bool Shifting() const { return shift_left_ > 0.0f; }
  // Drive reaches the wheels: not in neutral and not mid-shift.
  bool Engaged() const { return !neutral_ && !Shifting(); }
  // Total ratio from engine to wheel, negative in reverse; 0 when not engaged.
  float Ratio() const;
  int ForwardGears() const { return static_cast<int>(settings_->gear_ratios.size()); }

  // Advances the shift timer and shifts by revs within the forward gears.
  void Update(float engine_rpm, float throttle, float seconds);

 private:
  const TransmissionSettings* settings_;
  bool semi_automatic_ = false;
  bool neutral_ = false;
  int gear_ = 1;
  float shift_left_ = 0.0f;
};

}  // namespace platform
