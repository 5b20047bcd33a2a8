#pragma once
// ArrowFollow: the guidance arrow. Once told what to point at, it hovers above the player
// truck and turns toward its target every frame; until then it stays where it stands.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}

class ArrowFollow : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> PlayerTarget;  // the player truck, taken at start
  platform::Ref<platform::SceneObject> ArrowTarget;
  bool ArrowLookAtTarget = false;  // moves and turns only while true
  float ArrowHeightFromPlayer = 2.25f;  // metres above the truck's origin

  void Start() override;
  void Update() override;
};
