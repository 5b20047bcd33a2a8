#pragma once
// GLSL sources of the 3D renderer.
#include <string>

namespace platform::gfx {

std::string LitVertexShader();
std::string LitFragmentShader();
std::string TerrainVertexShader();
std::string TerrainFragmentShader();
std::string DepthVertexShader();
std::string DepthFragmentShader();
std::string SkyVertexShader();
std::string SkyFragmentShader();

}  // namespace platform::gfx
