#include "gameplay/register_gameplay.h"

#include "gameplay/camera_rotation.h"
#include "platform/engine/component_registry.h"

void RegisterGameplayComponents(platform::ComponentRegistry& registry) {
  registry.Register<CameraRotation>("CameraRotation")
      .Field("cameraRotateSpeed", &CameraRotation::cameraRotateSpeed)
      .Field("vehicleRoot", &CameraRotation::vehicleRoot)
      .Field("x", &CameraRotation::x)
      .Field("IsCameraStop", &CameraRotation::IsCameraStop);
}
