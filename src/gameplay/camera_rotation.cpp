/*
 * Each frame eases the orbit step towards a drag or idle value, eases the zoom, then swings this
 * object about the target's vertical axis and turns it to face the target. Stopping the camera
 * freezes all of this, zoom included; without a target only the step and zoom go on changing.
 */
#include "gameplay/camera_rotation.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/input_system.h"

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

platform::Camera* CameraRotation::MainCamera() const {
  if (auto* own = GetComponent<platform::Camera>()) return own;
  return platform::ActiveCamera(GetEngine());
}

void CameraRotation::Update() {
  if (IsCameraStop) return;
  const float dt = Time().DeltaTime();
  const platform::Input& input = platform::InputOf(GetEngine()).GetInput();
  platform::Camera* camera = MainCamera();

  if (input.PrimaryPointerHeld()) {
    // Limits a fast flick: at speed 5 the wanted step stays within -10 to 10 degrees a frame. With
    // dt 0.02, x covers a tenth of the gap, so from 0 towards 10 it becomes 1.
    const float target = std::clamp(input.GetAxis("Mouse X"), -2.0f, 2.0f) * cameraRotateSpeed;
    x = Lerp(x, target, dt * 5.0f);
    // A view outside 50 to 60 is brought into that range at once, then eased towards 50.
    if (camera) camera->fieldOfView = Lerp(std::clamp(camera->fieldOfView, 50.0f, 60.0f), 50.0f, dt);
  } else {
    // The idle drift at speed 5 is 0.05 degrees a frame.
    x = Lerp(x, cameraRotateSpeed * 0.01f, dt * 5.0f);
    if (camera) camera->fieldOfView = Lerp(camera->fieldOfView, 60.0f, dt);
  }

  platform::SceneObject* target = vehicleRoot.Get();
  if (!target) return;
  platform::SceneObject& self = Object();
  const platform::Vec3 pivot = target->WorldPosition();
  const platform::Quat turn = glm::angleAxis(glm::radians(x), platform::Vec3(0.0f, 1.0f, 0.0f));
  // Only the offset from the pivot is turned, about the Y axis, so height and distance stay the
  // same.
  const platform::Vec3 position = pivot + turn * (self.WorldPosition() - pivot);
  self.SetWorldPosition(position);

  const platform::Vec3 look = pivot - position;
  // At the pivot itself there is no direction to face, and normalizing a zero vector would give
  // NaN.
  if (glm::length(look) < 1e-5f) return;
  // +Z faces the target, +Y stays up.
  self.SetWorldRotation(glm::quatLookAtLH(glm::normalize(look), platform::Vec3(0.0f, 1.0f, 0.0f)));
}
