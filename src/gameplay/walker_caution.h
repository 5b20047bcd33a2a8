#pragma once
// WalkerCaution: on a walker of the city (with Patrol and a NavAgent). A walker on the kerb
// waits while a vehicle on the move is near or one is in its way, and on the road goes on
// across unless one stands right in front of it: it does not step out in front of a rig, nor
// walk into the side of one that is passing, and crosses when a vehicle stops for it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace platform {
class NavAgent;
class SceneObject;
}

class WalkerCaution : public platform::Component {
 public:
  float lookAhead = 6.0f;  // m in front of a walker on the kerb that it watches
  bool IsWaiting = false;

  void Update() override;

 private:
  bool OnKerb() const;
  bool VehicleNear();
  bool VehicleAhead(const platform::Vec3& way, float reach) const;

  platform::Ref<platform::NavAgent> agent_;
  std::vector<platform::Ref<platform::SceneObject>> cars_;  // the town's traffic
  double cars_seen_ = -1e9;
};
