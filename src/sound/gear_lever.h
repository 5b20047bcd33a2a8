#pragma once
// GearLever: the driving HUD's three-position gear slider (value 0 to 1: drive, neutral,
// reverse). It shifts the player vehicle's gears, shows the matching indicator and sounds
// the reversing beep while in reverse. Bound to the slider's value-changed action.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}

class GearLever : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> NGear;  // neutral indicator
  platform::Ref<platform::SceneObject> DGear;  // drive indicator
  platform::Ref<platform::SceneObject> RGear;  // reverse indicator

  static constexpr int kDrive = 0;
  static constexpr int kNeutral = 1;
  static constexpr int kReverse = 2;

  void OnGearLeverMoved(float value);
  int Position() const { return position_; }

  void OnDestroy() override;

 private:
  void ShowOnly(const platform::Ref<platform::SceneObject>& indicator);

  int position_ = kDrive;  // the lever rests at 0 when the level starts
};
