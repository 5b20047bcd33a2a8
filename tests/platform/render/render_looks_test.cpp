// Materials, skies, terrain layers and lights as scene data and game code see them (no window).
#include <gtest/gtest.h>

#include "platform/engine/scene_loader.h"
#include "platform/render/base/procedural.h"
#include "platform/render/install.h"
#include "platform/render/lights.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/render_settings.h"
#include "platform/render/terrain.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// The level looks as a scene gives them: materials and skies on an inactive asset object.
constexpr const char* kLooks = R"({"objects": [
  {"name": "Looks", "active": false, "children": [
    {"name": "RockMat", "components": [{"type": "Material", "mainTexture": "rock", "tiling": [2, 2]}]},
    {"name": "NightSky", "components": [{"type": "SkyMaterial", "cube": "Night", "ambientColor": [0.05, 0.06, 0.1, 1]}]}]},
  {"name": "Settings", "components": [{"type": "RenderSettings", "skyMaterial": "/Looks/NightSky"}]},
  {"name": "Rock", "components": [{"type": "MeshRenderer", "material": "/Looks/RockMat"}]},
  {"name": "Lamp", "components": [{"type": "PointLight", "range": 12, "intensity": 2}]},
  {"name": "Headlight", "components": [{"type": "SpotLight", "spotAngle": 60, "innerSpotAngle": 40}]},
  {"name": "Rain", "components": [{"type": "ParticleEffect", "look": "Streak", "shape": "Box", "worldSpace": false}]},
  {"name": "trn", "components": [{"type": "Terrain", "resolution": 2, "heights": [0, 0, 0, 0], "weightResolution": 2,
     "layers": [{"texture": "snow"}, {"texture": "rock_snow"}],
     "weights": [1, 0,  0, 1,  1, 1,  0, 0]}]}]})";

// A headless engine with the scene above loaded from a temporary folder. The order of the members
// matters: h is built from the path of dir, and since members are destroyed in reverse, the engine
// is gone before its folder is.
struct Looks {
  testing_support::TempDir dir;
  testing_support::EngineHarness h{dir.Path()};
  // The scene file must be on disk before the load, which finds it by name under the scenes folder
  // of the harness's directory.
  Looks() {
    InstallNullRenderer(h.engine());
    testing_support::WriteFile(dir.Path() / "scenes" / "Looks.json", kLooks);
    h.engine().LoadSceneNow("Looks");
  }
  // The path must name an object in the scene, because the lookup result is used unchecked. A path
  // below the inactive /Looks object works too.
  template <class T>
  T* At(const char* path) {
    return h.engine().FindByPath(path)->GetComponent<T>();
  }
};

}  // namespace

TEST(RenderLooks, SceneDataNamesMaterialsSkiesLightsAndLayers) {
  Looks l;
  auto* rock = l.At<MeshRenderer>("/Rock");
  auto* material = l.At<Material>("/Looks/RockMat");
  // The path in the scene data resolves to the very component, not to a copy, so a later change to
  // the material reaches the renderers that name it.
  ASSERT_EQ(rock->material.Get(), material);
  // The scene sets the texture as mainTexture, while game code reaches the same value under the
  // property name _MainTex.
  EXPECT_EQ(material->GetTexture("_MainTex"), "rock");
  EXPECT_EQ(SceneSky(l.h.engine()), l.At<SkyMaterial>("/Looks/NightSky"));
  EXPECT_EQ(l.At<PointLight>("/Lamp")->range, 12.0f);
  EXPECT_EQ(l.At<SpotLight>("/Headlight")->spotAngle, 60.0f);
  // The two are the point light on /Lamp and the spot light on /Headlight.
  EXPECT_EQ(SceneLocalLights(l.h.engine()).size(), 2u);
  EXPECT_EQ(l.At<ParticleEffect>("/Rain")->look, ParticleLook::Streak);
  EXPECT_EQ(l.At<Terrain>("/trn")->LayerCount(), 2);
  // Written back as read.
  const Json dump = DumpObjects(l.h.engine());
  // References are written as the scene path of the object they point at, the same form in which
  // the scene gave them.
  EXPECT_NE(dump.dump().find(R"("material":"/Looks/RockMat")"), std::string::npos);
  EXPECT_NE(dump.dump().find(R"("skyMaterial":"/Looks/NightSky")"), std::string::npos);
}

TEST(RenderLooks, GameCodeSwapsTexturesAndSkies) {
  Looks l;
  auto* material = l.At<Material>("/Looks/RockMat");
  material->SetTexture("_MainTex", "rock_snow");
  EXPECT_EQ(material->mainTexture, "rock_snow");
  material->SetTexture("_BumpMap", "rock");
  EXPECT_EQ(material->mainTexture, "rock_snow") << "an unknown property changes nothing";
  EXPECT_EQ(material->GetTexture("_BumpMap"), "");
  EXPECT_TRUE(l.h.engine().Log().Contains("error: Material /Looks/RockMat has no texture property '_BumpMap' (it has _MainTex)"));

  auto* terrain = l.At<Terrain>("/trn");
  // The scene gives two layers, so 1 is the last valid index and 2 is one past the end. The
  // refused call returns false and logs an error instead of adding a layer.
  EXPECT_TRUE(terrain->SetLayerTexture(1, "rock"));
  EXPECT_EQ(terrain->LayerTexture(1), "rock");
  EXPECT_FALSE(terrain->SetLayerTexture(2, "grass"));
  EXPECT_TRUE(l.h.engine().Log().Contains("error: Terrain /trn has 2 layers, no layer 2"));

  // The settings started with NightSky from the scene, so null has to clear the sky, not fall back
  // to the one loaded. The next call shows that a cleared sky can be set again.
  SetSceneSky(l.h.engine(), nullptr);
  EXPECT_EQ(SceneSky(l.h.engine()), nullptr);
  SetSceneSky(l.h.engine(), l.At<SkyMaterial>("/Looks/NightSky"));
  EXPECT_EQ(SceneSky(l.h.engine()), l.At<SkyMaterial>("/Looks/NightSky"));
}

TEST(RenderLooks, ASceneWithoutSettingsGetsThemWithItsSky) {
  testing_support::EngineHarness h;
  InstallNullRenderer(h.engine());
  SkyMaterial& sky = h.engine().CreateObject("Sky").AddComponent<SkyMaterial>();
  // Nothing here has created a RenderSettings, so this call has to make one to hold the sky.
  SetSceneSky(h.engine(), &sky);
  ASSERT_NE(SceneRenderSettings(h.engine()), nullptr);
  EXPECT_EQ(SceneSky(h.engine()), &sky);
}

TEST(RenderLooks, TerrainLayersBlendByTheirWeights) {
  Looks l;
  const Terrain& t = *l.At<Terrain>("/trn");
  // The eight weights in the scene are 2 x 2 points times 2 layers, with x running fastest, so the
  // second pair, 0 and 1, belongs to grid point (1,0). If the weights were refused, the checks
  // below would measure layering by height instead.
  ASSERT_EQ(t.WeightResolution(), 2);
  // Grid points (x, z): (0,0) all layer 0; (1,0) all layer 1; (0,1) half each; (1,1) none given.
  EXPECT_EQ(t.WeightsAt(0, 0), Vec4(1, 0, 0, 0));
  EXPECT_EQ(t.WeightsAt(t.size.x, 0), Vec4(0, 1, 0, 0));
  // Weights 1 and 1 add up to 2, so each is divided down to 0.5.
  EXPECT_EQ(t.WeightsAt(0, t.size.z), Vec4(0.5f, 0.5f, 0, 0)) << "normalised";
  // The sum here is 0 and cannot be divided by, so the point falls back to full weight on layer 0.
  EXPECT_EQ(t.WeightsAt(t.size.x, t.size.z), Vec4(1, 0, 0, 0)) << "a point without weight shows the first layer";
  // Halfway along the edge from all layer 0 to all layer 1, interpolation gives each layer half.
  const Vec4 middle = t.WeightsAt(t.size.x / 2, 0);
  EXPECT_NEAR(middle.x, 0.5f, 1e-5f);
  EXPECT_NEAR(middle.y, 0.5f, 1e-5f);
}

TEST(RenderLooks, WithoutWeightsLayersGoByHeightAndWrongCountsAreReported) {
  testing_support::EngineHarness h;
  InstallNullRenderer(h.engine());
  Terrain& t = h.engine().CreateObject("trn").AddComponent<Terrain>();
  t.resolution = 2;
  t.heights = {0, 1, 0, 1};  // low along x = 0, high along x = size
  // The last value of each layer is the height, as a fraction from 0 to 1, at which it takes over:
  // grass from the bottom, snow from the middle up.
  t.layers = {TerrainLayer{"grass", 10, 0}, TerrainLayer{"snow", 10, 0.5f}};
  EXPECT_NEAR(t.WeightsAt(0, 0).x, 1.0f, 1e-5f) << "low ground: the first layer";
  EXPECT_NEAR(t.WeightsAt(t.size.x, 0).y, 1.0f, 1e-5f) << "high ground: the snow above 0.5";
  // The key has to change with the weight settings, even with weights that get refused, or data
  // kept under the old key would pass for current.
  const std::uint64_t key = t.WeightsKey();
  t.weightResolution = 2;
  // 2 x 2 points with 2 layers need 8 values. Three are too few, so none of them is used.
  t.weights = {1, 0, 1};
  EXPECT_NE(t.WeightsKey(), key);
  EXPECT_NEAR(t.WeightsAt(t.size.x, 0).y, 1.0f, 1e-5f) << "faulty weights: by height still";
  EXPECT_TRUE(h.engine().Log().Contains(
      "error: Terrain /trn: weights has 3 values, weightResolution 2 with 2 layers needs 8; layering it by height"));
  // 1 << 20 is 1048576 points a side, over a million million heights when squared, so the
  // resolution used is capped.
  t.resolution = 1 << 20;
  EXPECT_EQ(t.SampleResolution(), Terrain::kMaxResolution) << "no terabyte of heights from a typo";
  // A grid needs at least two points a side to span any ground, so a negative value is raised to
  // 2.
  t.resolution = -3;
  EXPECT_EQ(t.SampleResolution(), 2);
}

TEST(RenderLooks, EveryLevelTextureIsBuiltIn) {
  for (const char* name : {"rock", "rock_snow", "road", "road_snow", "road_side", "road_side_snow", "grass", "dirt",
                           "meadow", "snow", "snow_dirt", "snow_grass"}) {
    SCOPED_TRACE(name);
    const auto image = MakeProceduralTexture(name);
    ASSERT_TRUE(image.has_value());
    EXPECT_TRUE(image->Valid());
  }
  // A face size of 4 is enough, since the check is only that each sky name is known.
  for (const char* sky : {"Clouds", "Winter", "Storm", "Night"}) EXPECT_TRUE(MakeProceduralSky(sky, 4).has_value()) << sky;
  // Snow is brighter than the plain variant of each material texture.
  auto mean = [](const char* name) {
    // Unwrapping without a check relies on the assertion in the loop above, which has already
    // covered each name passed to mean.
    const Image image = *MakeProceduralTexture(name);
    float sum = 0;
    for (int y = 0; y < image.height; y += 8)
      for (int x = 0; x < image.width; x += 8) sum += glm::dot(Vec3(image.At(x, y)), Vec3(1.0f / 3));
    // Sampling every eighth texel gives exactly this many samples when both sides are multiples of
    // 8: a side of 64 is read at 0, 8, up to 56, which is 8 samples.
    return sum / ((image.height / 8) * (image.width / 8));
  };
  EXPECT_GT(mean("rock_snow"), mean("rock") + 0.1f);
  EXPECT_GT(mean("road_snow"), mean("road") + 0.2f);
  EXPECT_GT(mean("road_side_snow"), mean("road_side") + 0.2f);
}
