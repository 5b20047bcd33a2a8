#pragma once
// Patrol: walks the navigation agent on its object round a closed loop of points, without
// slowing at each one.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class NavAgent;
class SceneObject;
}  // namespace platform

class Patrol : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> points;  // in walking order
  int destPoint = 0;  // index of the next point to head for
  platform::Ref<platform::NavAgent> agent;  // the agent on this object, taken at start

  void Start() override;
  void Update() override;
  void GotoNextPoint();
};
