/*
 * Turns a slider value into one of three lever positions and applies a change of position to the
 * player's gears, the reversing beep and the indicators together. The last applied position is
 * remembered, so slider movement within one position does nothing.
 */
#include "sound/gear_lever.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/vehicle/gear_control.h"
#include "sound/sound_manager.h"

namespace {

// The smallest whole number not below 2 × value.
int PositionOf(float value) {
  // Casting NaN to int is undefined, so non-finite input counts as drive. Otherwise 0 is drive,
  // 0.3 gives ceil(0.6) = 1, neutral, and 0.6 gives ceil(1.2) = 2, reverse.
  if (!std::isfinite(value)) return GearLever::kDrive;
  return std::clamp(static_cast<int>(std::ceil(2.0f * std::clamp(value, 0.0f, 1.0f))), 0, 2);
}

}  // namespace

void GearLever::OnGearLeverMoved(float value) {
  platform::GearControl* gears = platform::FindPlayerGearControl(GetEngine());
  // Leaves before position_ changes, so the same value can still take effect once a gear control
  // exists.
  if (!gears) return;
  const int position = PositionOf(value);
  if (position == position_) return;
  position_ = position;
  gears->SetSemiAutomaticGear(true);
  SoundManager* sound = SoundManager::Instance();
  switch (position) {
    case kDrive:
      gears->StartGearChange(platform::GearControl::kFirstGear);
      gears->SetNeutral(false);
      if (sound) sound->StopReverseBeep();
      ShowOnly(DGear);
      break;
    case kReverse:
      gears->StartGearChange(platform::GearControl::kReverseGear);
      gears->SetNeutral(false);
      if (sound) sound->PlayReverseBeep();
      ShowOnly(RGear);
      break;
    default:
      gears->SetNeutral(true);
      if (sound) sound->StopReverseBeep();
      ShowOnly(NGear);
      break;
  }
}

// A lever torn down in reverse (the level left by any way) must not leave the beep running.
void GearLever::OnDestroy() {
  if (position_ != kReverse) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->StopReverseBeep();
}

// Matches by address: pass one of the three members, since a copy would switch every indicator
// off.
void GearLever::ShowOnly(const platform::Ref<platform::SceneObject>& indicator) {
  for (const auto* gear : {&NGear, &DGear, &RGear})
    if (*gear) (*gear)->SetActive(gear == &indicator);
}
