#pragma once
// CameraRotation: a camera that orbits a target, drifting slowly by itself and following
// horizontal drags, zooming in a little (field of view towards 50) while the screen is held.
// The step is per frame, so the orbit speed follows the frame rate.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

class CameraRotation : public platform::Component {
 public:
  float cameraRotateSpeed = 5.0f;
  platform::Ref<platform::SceneObject> vehicleRoot;  // orbited and looked at
  float x = 0.0f;                                      // orbit step, degrees per frame
  bool IsCameraStop = false;

  void Update() override;

 private:
  // The camera on this object, else the one on screen.
  platform::Camera* MainCamera() const;
};
