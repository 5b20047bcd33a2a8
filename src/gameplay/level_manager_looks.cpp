// The look of a level: sky, sun, shadows, trees, terrain layers, material textures and rain.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "gameplay/scene_lookup.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/sky_material.h"
#include "platform/render/terrain.h"

namespace {

// Snow and Night share the snow textures and snow trees; Rain alone starts the lightning routine
// on hill and offroad levels.
enum class Look { Snow, Green, Rain, Night };

// An empty light reference makes this a no-op, as in SetShadows, so callers pass the field without
// testing it.
void SetSun(const platform::Ref<platform::DirectionalLight>& sun, float intensity) {
  if (auto* light = sun.Get()) light->intensity = intensity;
}

void SetShadows(const platform::Ref<platform::DirectionalLight>& sun, platform::ShadowMode mode) {
  if (auto* light = sun.Get()) light->shadows = mode;
}

// An empty reference leaves the scene's sky as it is.
void SetSky(platform::Engine& engine, const platform::Ref<platform::SkyMaterial>& sky) {
  if (auto* s = sky.Get()) platform::SetSceneSky(engine, s);
}

void SetMainTexture(const platform::Ref<platform::Material>& material, const std::string& texture) {
  if (auto* m = material.Get()) m->SetTexture(platform::Material::kMainTexture, texture);
}

// Layer i takes textures[i], in layer order.
void SetLayerTextures(platform::Terrain& terrain, const std::vector<std::string>& textures) {
  // The shorter list sets the count: 3 textures on 4 layers replace layers 0 to 2 and leave layer
  // 3 as it was, while surplus textures are ignored.
  const int count = std::min(terrain.LayerCount(), static_cast<int>(textures.size()));
  for (int i = 0; i < count; ++i) terrain.SetLayerTexture(i, textures[static_cast<std::size_t>(i)]);
}

void ShowPlayerRain() {
  if (auto* truck = GamePlay::Instance()) SetShown(truck->Rain, true);
}

}  // namespace

void LevelManager::SetEnvironmentforHillandOffroadmode() {
  // This must come before the lookup below: a negative level would give a negative remainder,
  // which the cast turns into a huge index.
  if (SelectedLevel < 0 || SelectedLevel > 14) return;
  static constexpr std::array<Look, 4> kCycle{Look::Snow, Look::Green, Look::Rain, Look::Night};
  // The looks repeat every four levels: level 0 is Snow, level 5 gives 5 % 4 = 1, Green, and level
  // 14 gives 2, Rain.
  const Look look = kCycle[static_cast<std::size_t>(SelectedLevel % 4)];
  const bool snowy = look == Look::Snow || look == Look::Night;

  if (auto* terrain = trn.Get()) {
    const std::vector<std::string>& textures = snowy ? SnowTextures : GreenTextures;
    // A count mismatch is only logged; the layers that do have a texture are still set below.
    if (static_cast<int>(textures.size()) != terrain->LayerCount())
      Log(std::string(snowy ? "SnowTextures" : "GreenTextures") + " has " + std::to_string(textures.size()) +
          " textures for " + std::to_string(terrain->LayerCount()) + " terrain layers");
    SetLayerTextures(*terrain, textures);
  }
  switch (look) {
    case Look::Snow: SetSky(GetEngine(), SnowSky); break;
    case Look::Green: SetSky(GetEngine(), GreenSky); break;
    case Look::Rain: SetSky(GetEngine(), RainSky); break;
    case Look::Night: SetSky(GetEngine(), NightSky); break;
  }
  // Just the chosen group is switched on and no other is switched off here, so the groups are
  // expected to start hidden.
  SetShown(look == Look::Green ? GreenTrees : look == Look::Rain ? RainTrees : SnowTrees, true);
  // Rain matches neither sun line because RainEffect drives the intensity itself.
  if (look == Look::Snow || look == Look::Green) SetSun(DirectionalLight, 1.0f);
  if (look == Look::Night) SetSun(DirectionalLight, 0.0f);
  SetShadows(DirectionalLight, look == Look::Snow || look == Look::Green ? platform::ShadowMode::Soft
                                                                          : platform::ShadowMode::None);
  SetMainTexture(RockMat, snowy ? RockSnowTex : RockSimpleTex);
  SetMainTexture(RoadMat, snowy ? RoadSnowTex : RoadSimpleTex);
  SetMainTexture(RoadSidesMat, snowy ? RoadSideSnowTex : RoadSideSimpleTex);
  if (look == Look::Rain) {
    ShowPlayerRain();
    StartRoutine(RainEffect());
  }
}

// Even levels are clear and odd ones rainy: level 6 gets full sun and soft shadows and keeps the
// scene's sky, level 7 gets the rain sky, no shadows and the lightning routine. Terrain, trees and
// road materials are not touched.
void LevelManager::SetEnvironmentforCityandParkingMode() {
  if (SelectedLevel < 0 || SelectedLevel > 14) return;
  if (SelectedLevel % 2 == 0) {
    SetSun(DirectionalLight, 1.0f);
    SetShadows(DirectionalLight, platform::ShadowMode::Soft);
    return;
  }
  SetSky(GetEngine(), RainSky);
  SetShadows(DirectionalLight, platform::ShadowMode::None);
  ShowPlayerRain();
  StartRoutine(RainEffect());
}

platform::Routine LevelManager::RainEffect() {
  // The rain sound is an AudioSource on the light's own object, so without a light there is no
  // sound either.
  if (auto* light = DirectionalLight.Get())
    if (auto* rain_sound = light->Object().GetComponent<platform::AudioSource>()) rain_sound->SetEnabled(true);
  SetSun(DirectionalLight, 1.0f);
  co_await platform::WaitSeconds{0.5};
  // Lightning: two flashes, a long dim spell, then the sky clears for a moment. 17 s a cycle.
  struct Step {
    float intensity;
    double seconds;
  };
  static constexpr std::array<Step, 5> kCycle{{{1.5f, 0.5}, {0.5f, 0.5}, {1.0f, 0.5}, {0.3f, 15.0}, {1.0f, 0.5}}};
  // The loop has no exit, so the routine runs until it is stopped from outside. SetSun resolves
  // the light again at each step instead of keeping a pointer across the waits.
  while (true) {
    for (const Step& step : kCycle) {
      SetSun(DirectionalLight, step.intensity);
      co_await platform::WaitSeconds{step.seconds};
    }
  }
}
