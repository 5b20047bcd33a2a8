/*
 * Stores and looks up the scene's sky through its RenderSettings: setting one creates that
 * component when the lookup finds none, while reading creates nothing and gives nullptr.
 */
#include "platform/render/sky_material.h"

#include "platform/engine/engine.h"
#include "platform/render/render_settings.h"

namespace platform {

void SetSceneSky(Engine& engine, SkyMaterial* sky) {
  RenderSettings* settings = SceneRenderSettings(engine);
  if (!settings) settings = &engine.CreateObject("RenderSettings").AddComponent<RenderSettings>();
  settings->skyMaterial = sky;
}

SkyMaterial* SceneSky(const Engine& engine) {
  const RenderSettings* settings = SceneRenderSettings(engine);
  return settings ? settings->skyMaterial.Get() : nullptr;
}

}  // namespace platform
