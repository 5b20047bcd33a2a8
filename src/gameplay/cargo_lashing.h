#pragma once
// CargoLashing: the straps on a load. A load is a group of bodies (tagged "Cargo") standing on
// a truck's bed or a trailer's deck. While lashed they ride fixed to their carrier, whose
// body carries their weight; driven roughly — a hard swerve, a crash, the carrier tipping
// over — the lashing gives and the pieces become loose bodies that slide, topple and fall off
// by themselves. It does not come back.
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class RigidBody;
}  // namespace platform

class CargoLashing : public platform::Component {
 public:
  // The carrier's pull is its change of velocity over this many physics steps (0.2 s), so that
  // the jolts of its wheels and coupling from one step to the next do not count.
  static constexpr std::size_t kWindowSteps = 10;

  float BreakSideways = 0.5f;    // g across the carrier
  float BreakLengthways = 3.0f;  // g along it: a crash, not a stop with the brake held down (up to 2 g)
  float BreakTilt = 25.0f;       // degrees of lean
  bool IsLashed = true;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  // Lets the load go; called by the rough driving it cannot take.
  void Release();

 private:
  void Lash();
  void Unlash();

  platform::Ref<platform::RigidBody> carrier_;
  std::vector<platform::Ref<platform::RigidBody>> pieces_;
  float added_mass_ = 0.0f;  // kg put on the carrier while lashed
  std::deque<platform::Vec3> velocities_;  // the carrier's, the newest last
};
