#include "gameplay/level_looks.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/render/terrain.h"

// Skies and shared materials arrive with the renderer's asset tables; until then these two
// only report what was asked.
void SetSky(platform::Engine& engine, const std::string& sky) { engine.Log().Write("Sky " + sky); }

void SetMainTexture(platform::Engine& engine, const std::string& material, const std::string& texture) {
  engine.Log().Write(material + " _MainTex " + texture);
}

void SetLayerTextures(platform::Terrain& terrain, const std::vector<std::string>& textures) {
  const std::size_t count = std::min(terrain.layers.size(), textures.size());
  for (std::size_t i = 0; i < count; ++i) terrain.layers[i].texture = textures[i];
}
