#include "platform/render/render_components.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"

namespace platform {

DirectionalLight* SceneLight(const Engine& engine) {
  for (DirectionalLight* light : engine.FindObjectsOfType<DirectionalLight>())
    if (light->Enabled()) return light;
  return nullptr;
}

RenderSettings* SceneRenderSettings(const Engine& engine) {
  for (RenderSettings* settings : engine.FindObjectsOfType<RenderSettings>())
    if (settings->Enabled()) return settings;
  return nullptr;
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("size", &MeshRenderer::size)
      .Field("segments", &MeshRenderer::segments)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("tiling", &MeshRenderer::tiling)
      .Field("emission", &MeshRenderer::emission)
      .Field("specular", &MeshRenderer::specular)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("targetSize", &Camera::targetSize);
  registry.Register<DirectionalLight>("DirectionalLight")
      .Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("shadows", &DirectionalLight::shadows)
      .Field("shadowStrength", &DirectionalLight::shadowStrength)
      .Field("shadowDistance", &DirectionalLight::shadowDistance);
  registry.Register<RenderSettings>("RenderSettings")
      .Field("sky", &RenderSettings::sky)
      .Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .Field("skyBottomColor", &RenderSettings::skyBottomColor)
      .Field("sunSize", &RenderSettings::sunSize)
      .Field("skyCube", &RenderSettings::skyCube)
      .Field("ambientColor", &RenderSettings::ambientColor)
      .Field("groundAmbientColor", &RenderSettings::groundAmbientColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd);
  registry.Register<Terrain>("Terrain")
      .Field("size", &Terrain::size)
      .Field("resolution", &Terrain::resolution)
      .Field("seed", &Terrain::seed)
      .Field("roughness", &Terrain::roughness)
      .Field("heights", &Terrain::heights)
      .Field("layers", &Terrain::layers);
}

}  // namespace platform
