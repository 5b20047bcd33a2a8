#pragma once
// GLSL sources of the 3D renderer.
//
// Choices that hold for a whole draw (shadow filter, terrain layer count, sky kind, whether
// point and spot lights are near) are made
// when a shader is compiled, not by branching on uniforms: the software rasteriser runs both
// sides of every branch for every pixel, so a runtime switch pays for all its cases.
#include <string>

namespace platform::gfx {

struct ShadingVariant {
  int shadow_mode = 0;  // 0 none, 1 hard, 2 soft
  int shadow_taps = 1;  // soft: 1, 4 or 9 filtered lookups
  int layers = 1;       // terrain: 1..4 layers in the draw
  bool cube_sky = false;
  int local_lights = 0;       // point and spot lights of the draw: 0, 1, 2, 4 or 8
  bool streaks = false;       // particles: streaks rather than round dots
  bool textured = false;      // particles: a texture multiplies the colour
  auto operator<=>(const ShadingVariant&) const = default;
};

std::string LitVertexShader();
std::string LitFragmentShader(const ShadingVariant& variant);
std::string TerrainVertexShader(const ShadingVariant& variant);
std::string TerrainFragmentShader(const ShadingVariant& variant);
std::string DepthVertexShader();
std::string DepthFragmentShader();
std::string ParticleVertexShader(const ShadingVariant& variant);
std::string ParticleFragmentShader(const ShadingVariant& variant);
std::string SkyVertexShader();
std::string SkyFragmentShader(const ShadingVariant& variant);

}  // namespace platform::gfx
