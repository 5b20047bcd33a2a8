/*
 * Collects the local lights that can add light, leaving out disabled ones and those with no
 * positive intensity or range.
 */
#include "platform/render/lights.h"

#include "platform/engine/engine.h"

namespace platform {

std::vector<const LocalLight*> SceneLocalLights(const Engine& engine) {
  std::vector<const LocalLight*> out;
  for (const LocalLight* light : engine.FindObjectsOfType<LocalLight>())
    if (light->Enabled() && light->intensity > 0.0f && light->range > 0.0f) out.push_back(light);
  return out;
}

}  // namespace platform
