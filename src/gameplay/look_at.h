#pragma once
// LookAt: keeps its object turned toward the scene object tagged "LevelEnd".
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}

class LookAt : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> target;  // found at start

  void Start() override;
  void Update() override;
};
