#pragma once
// MobileControls: shows the on-screen controls of the process-wide control mode and hides the
// others' (steer buttons, the wheel, nothing to steer with in tilt). It sits on the object
// that holds the controls and follows a change of mode at once.
#include <optional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/vehicle/vehicle_input.h"

namespace platform {

class MobileControls final : public Component {
 public:
  std::vector<Ref<SceneObject>> touchButtons;   // shown in ControlMode::TouchButtons
  std::vector<Ref<SceneObject>> steeringWheel;  // shown in ControlMode::SteeringWheel
  std::vector<Ref<SceneObject>> tilt;           // shown in ControlMode::Tilt

  void OnEnable() override;
  void Update() override;

 private:
  void Apply(ControlMode mode);
  std::optional<ControlMode> shown_;
};

}  // namespace platform
