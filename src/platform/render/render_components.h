#pragma once
// The render components that scene files may name: MeshRenderer, Camera, DirectionalLight,
// PointLight, SpotLight, Material, SkyMaterial, ParticleEffect, RenderSettings and Terrain.
// Register them once per engine, headless or not.
namespace platform {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace platform
