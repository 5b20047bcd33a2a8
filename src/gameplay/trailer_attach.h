#pragma once
// TrailerAttach: the detector on the coupling of each truck that pulls a trailer. Every
// physics step a short ray backwards from the coupling looks for a trailer's coupling point
// (a collider tagged "Trailer"); the first one it meets is coupled, and the detector hides
// itself, which ends the search. Only the point that fits the chosen truck is shown, so only
// that one can be met.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

class TrailerAttach : public platform::Component {
 public:
  float RayCastDistance = 0.1f;  // m
  bool IsAttached = false;

  void FixedUpdate() override;

 private:
  platform::Ref<platform::SceneObject> reported_;  // a point without TrailerAttachPoint, logged once
};
