#pragma once
// MinimapFollow: keeps its object (a camera looking down, drawing into a texture) above the
// first active object with the target tag — the player's truck, whichever model is shown —
// and turns it with the target, so up on the map is the way the truck faces.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {

class SceneObject;

class MinimapFollow final : public Component {
 public:
  std::string targetTag = "Player";
  float height = 150.0f;        // metres above the target
  bool turnWithTarget = true;   // false: north stays up

  // The object followed now, or nullptr when none with the tag is active.
  SceneObject* Target() const { return target_.Get(); }

  void LateUpdate() override;

 private:
  Ref<SceneObject> target_;
};

}  // namespace platform
