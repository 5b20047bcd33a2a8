#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"

namespace platform {

Mat4 Camera::ViewMatrix() const {
  // Scene space is left-handed (+X right, +Y up, +Z forward); GL eye space looks down -Z.
  // Flipping Z maps one onto the other; the renderer flips the front-face winding to match.
  const Mat4 pose = glm::translate(Mat4(1.0f), Object().WorldPosition()) * glm::mat4_cast(Object().WorldRotation());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  const float near_plane = std::max(nearClipPlane, 1e-3f);
  const float far_plane = std::max(farClipPlane, near_plane * 1.001f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, near_plane, far_plane);
  }
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, near_plane, far_plane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world, float aspect) const {
  const Vec4 eye = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(aspect) * eye;
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

Camera* ActiveCamera(const Engine& engine) {
  Camera* best = nullptr;
  for (Camera* c : engine.FindObjectsOfType<Camera>())
    if (c->Enabled() && c->targetTexture.empty() && (!best || c->depth > best->depth)) best = c;
  return best;
}

std::vector<Camera*> TextureCameras(const Engine& engine) {
  std::vector<Camera*> out;
  for (Camera* c : engine.FindObjectsOfType<Camera>())
    if (c->Enabled() && !c->targetTexture.empty()) out.push_back(c);
  return out;
}

}  // namespace platform
