/*
 * Ties the render component classes to the names that scene data uses for them, and finds the
 * light and the settings that a scene is drawn with. Registration pairs each text name with a
 * member pointer, so the registry can reach a field by name without knowing the class. The two
 * lookups share one rule: the first enabled component found counts, and the rest are ignored. They
 * keep nothing between calls, so a component switched on or off is noticed at the next call.
 */
#include "platform/render/render_components.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/lights.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/minimap_follow.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"
#include "platform/render/sky_material.h"
#include "platform/render/terrain.h"

namespace platform {

// Searches the engine anew on each call. With several enabled lights the order in which
// FindObjectsOfType returns them decides; with none enabled the result is nullptr, which callers
// have to handle.
DirectionalLight* SceneLight(const Engine& engine) {
  for (DirectionalLight* light : engine.FindObjectsOfType<DirectionalLight>())
    if (light->Enabled()) return light;
  return nullptr;
}

// A disabled RenderSettings counts as absent, so switching off the only one takes the scene back
// to the defaults, and switching off the first of two hands over to the second.
RenderSettings* SceneRenderSettings(const Engine& engine) {
  for (RenderSettings* settings : engine.FindObjectsOfType<RenderSettings>())
    if (settings->Enabled()) return settings;
  return nullptr;
}

// The quoted names are what scene files are matched against: changing one breaks the files that
// use it, while a C++ member can be renamed freely as long as its string stays. A new member stays
// out of reach by name until it gets a line here.
void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("size", &MeshRenderer::size)
      .Field("segments", &MeshRenderer::segments)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture)
      .Field("tiling", &MeshRenderer::tiling)
      .Field("emission", &MeshRenderer::emission)
      .Field("specular", &MeshRenderer::specular)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("receiveShadows", &MeshRenderer::receiveShadows);
  // RenderSystem keys its offscreen pictures by targetTexture and clamps targetSize to 1 to 4096
  // pixels per side when it draws them, so the values registered here may lie outside that range.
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
  registry.Register<PointLight>("PointLight")
      .Field("color", &PointLight::color)
      .Field("intensity", &PointLight::intensity)
      .Field("range", &PointLight::range);
  // Takes the same three fields as PointLight under the same names, plus the two cone angles.
  registry.Register<SpotLight>("SpotLight")
      .Field("color", &SpotLight::color)
      .Field("intensity", &SpotLight::intensity)
      .Field("range", &SpotLight::range)
      .Field("spotAngle", &SpotLight::spotAngle)
      .Field("innerSpotAngle", &SpotLight::innerSpotAngle);
  registry.Register<Material>("Material")
      .Field("color", &Material::color)
      .Field("mainTexture", &Material::mainTexture)
      .Field("tiling", &Material::tiling)
      .Field("emission", &Material::emission)
      .Field("specular", &Material::specular);
  // Overlaps with RenderSettings below, but under other names: topColor here is skyTopColor there,
  // and cube is skyCube. Only sunSize, ambientColor, groundAmbientColor, fogColor and sky are
  // spelled alike in both, so values cannot be moved across by name alone.
  registry.Register<SkyMaterial>("SkyMaterial")
      .Field("sky", &SkyMaterial::sky)
      .Field("cube", &SkyMaterial::cube)
      .Field("topColor", &SkyMaterial::topColor)
      .Field("horizonColor", &SkyMaterial::horizonColor)
      .Field("bottomColor", &SkyMaterial::bottomColor)
      .Field("sunSize", &SkyMaterial::sunSize)
      .Field("ambientColor", &SkyMaterial::ambientColor)
      .Field("groundAmbientColor", &SkyMaterial::groundAmbientColor)
      .Field("fogColor", &SkyMaterial::fogColor);
  // The only type here that also registers methods, which makes Play, Stop and SetEmitting
  // reachable by name as well as the fields.
  registry.Register<ParticleEffect>("ParticleEffect")
      .Field("emitting", &ParticleEffect::emitting)
      .Field("rate", &ParticleEffect::rate)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("lifetimeSpread", &ParticleEffect::lifetimeSpread)
      .Field("prewarm", &ParticleEffect::prewarm)
      .Field("shape", &ParticleEffect::shape)
      .Field("shapeSize", &ParticleEffect::shapeSize)
      .Field("velocity", &ParticleEffect::velocity)
      .Field("velocitySpread", &ParticleEffect::velocitySpread)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("worldSpace", &ParticleEffect::worldSpace)
      .Field("floor", &ParticleEffect::floor)
      .Field("look", &ParticleEffect::look)
      .Field("size", &ParticleEffect::size)
      .Field("sizeSpread", &ParticleEffect::sizeSpread)
      .Field("streakLength", &ParticleEffect::streakLength)
      .Field("color", &ParticleEffect::color)
      .Field("fadeOut", &ParticleEffect::fadeOut)
      .Field("texture", &ParticleEffect::texture)
      .Field("mesh", &ParticleEffect::mesh)
      .Field("spin", &ParticleEffect::spin)
      .Field("seed", &ParticleEffect::seed)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop)
      .Method("SetEmitting", &ParticleEffect::SetEmitting);
  // The skyMaterial reference and the plain sky fields are registered side by side, so a scene can
  // carry both; the plain ones serve when the reference is empty.
  registry.Register<RenderSettings>("RenderSettings")
      .Field("skyMaterial", &RenderSettings::skyMaterial)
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
  registry.Register<MinimapFollow>("MinimapFollow")
      .Field("targetTag", &MinimapFollow::targetTag)
      .Field("height", &MinimapFollow::height)
      .Field("turnWithTarget", &MinimapFollow::turnWithTarget);
  registry.Register<Terrain>("Terrain")
      .Field("size", &Terrain::size)
      .Field("resolution", &Terrain::resolution)
      .Field("seed", &Terrain::seed)
      .Field("roughness", &Terrain::roughness)
      .Field("heights", &Terrain::heights)
      .Field("layers", &Terrain::layers)
      .Field("weightResolution", &Terrain::weightResolution)
      .Field("weights", &Terrain::weights);
}

}  // namespace platform
