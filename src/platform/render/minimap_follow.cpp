#include "platform/render/minimap_follow.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/scene_object.h"

namespace platform {

void MinimapFollow::LateUpdate() {
  SceneObject* target = target_.Get();
  // The shown truck can change (set-up shows one of several): look again once it is hidden.
  if (!target || !target->ActiveInHierarchy()) {
    target = GetEngine().FindWithTag(targetTag);
    target_ = target;
  }
  if (!target) return;
  const Vec3 at = target->WorldPosition();
  Object().SetWorldPosition(at + Vec3(0.0f, height, 0.0f));
  float yaw = 0.0f;
  if (turnWithTarget) {
    const Vec3 f = target->Forward();
    if (std::abs(f.x) + std::abs(f.z) > 1e-4f) yaw = glm::degrees(std::atan2(f.x, f.z));
  }
  Object().SetWorldRotation(EulerDegrees(Vec3(90.0f, yaw, 0.0f)));
}

}  // namespace platform
