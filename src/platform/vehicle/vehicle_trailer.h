#pragma once
// VehicleTrailer: a trailer's own wheels. It sits on the trailer's RigidBody object and rolls
// on its ray-cast wheels; it brakes with the truck that tows it (the connected body of the
// trailer's joint, or the vehicle above it once the trailer is part of the truck), and holds
// itself with its parking brake when nothing tows it. Disabled, it has no wheels at all, and
// what the trailer stands on meanwhile (standingParts: tyres and landing-leg feet to look at) is
// shown; enabled, those are hidden.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {

class ComponentRegistry;
class SceneObject;
class VehicleController;
class VehicleWheel;

class VehicleTrailer final : public Component {
 public:
  VehicleTrailer();
  ~VehicleTrailer() override;

  // The truck pulling this trailer now, or nullptr.
  VehicleController* Tractor() const;
  const std::vector<Ref<VehicleWheel>>& Wheels() const { return wheels_; }
  void SetWheels(std::vector<Ref<VehicleWheel>> wheels);
  int WheelsInContact() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend void RegisterVehicleComponents(ComponentRegistry&);
  struct Impl;
  std::vector<Ref<VehicleWheel>> wheels_;
  std::vector<Ref<SceneObject>> standing_parts_;
  float brake_torque_ = 12000.0f;   // N·m per wheel at the truck's full brake
  float rolling_resistance_ = 0.01f;  // of the weight
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
