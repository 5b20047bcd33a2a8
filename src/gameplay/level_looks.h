#pragma once
// The render assets a level's look switches, named as the scene file names them.
#include <string>
#include <vector>

namespace platform {
class Engine;
class Terrain;
}  // namespace platform

// The scene's sky becomes the named sky material.
void SetSky(platform::Engine& engine, const std::string& sky);
// The named material's main texture ("_MainTex") becomes the named texture, for every
// renderer that uses the material.
void SetMainTexture(platform::Engine& engine, const std::string& material, const std::string& texture);
// Layer i of the terrain gets textures[i], in layer order; extra entries are ignored.
void SetLayerTextures(platform::Terrain& terrain, const std::vector<std::string>& textures);
