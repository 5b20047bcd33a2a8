#pragma once
// CityTraffic: the root of the city's cars. The HUD shows or hides it by the traffic setting
// in every mode; the cars themselves only drive in City mode, so outside the city they stay
// hidden and cost nothing (no bodies, no drawing, no steps).
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

class CityTraffic : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Cars;  // the group of TrafficCar objects

  void OnEnable() override;
};
