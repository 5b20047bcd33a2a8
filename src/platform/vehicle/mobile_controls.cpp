/*
 * Activates the object list of the current control mode and deactivates the other two, on enable
 * and then only when the mode differs from the one last applied.
 */
#include "platform/vehicle/mobile_controls.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_system.h"

namespace platform {

void MobileControls::OnEnable() { Apply(InstallVehicles(GetEngine()).Mode()); }

void MobileControls::Update() {
  const ControlMode mode = InstallVehicles(GetEngine()).Mode();
  if (shown_ != mode) Apply(mode);
}

void MobileControls::Apply(ControlMode mode) {
  shown_ = mode;
  auto show = [](const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const auto& object : objects)
      if (auto* o = object.Get()) o->SetActive(shown);
  };
  // Hide first: an object listed for two modes stays shown.
  show(touchButtons, false);
  show(steeringWheel, false);
  show(tilt, false);
  // Any mode other than the first two selects the tilt list. References that no longer resolve are
  // skipped.
  show(mode == ControlMode::TouchButtons ? touchButtons : mode == ControlMode::SteeringWheel ? steeringWheel : tilt,
       true);
}

}  // namespace platform
