#pragma once
// WaterParticle: on a truck or trailer, its splash shown while it stands in water (a trigger
// tagged "Water") and hidden when it comes out.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

class WaterParticle : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> TireWater;  // the splash effect

  void OnTriggerStay(const platform::ContactEvent& contact) override;
  void OnTriggerExit(const platform::ContactEvent& contact) override;
};
