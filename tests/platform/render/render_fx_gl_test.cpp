// Point and spot lights, shared materials, skies, terrain layers and particles, by their pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/lights.h"
#include "platform/render/material.h"
#include "platform/render/particle_effect.h"
#include "platform/render/sky_material.h"
#include "platform/render/terrain.h"
#include "render_fixture.h"

using namespace platform;
using namespace render_testing;

namespace {

// PixelOf assumes this size, so a test that projects world points must create its fixture with the
// same width and height.
constexpr int kW = 320, kH = 240;

// Viewport y grows upwards while image rows count down from the top, hence the flip: viewport
// (0.5, 0.25) becomes pixel (160, 180).
Vec2 PixelOf(const Camera& camera, Vec3 world) {
  const Vec3 v = camera.WorldToViewportPoint(world, static_cast<float>(kW) / kH);
  return {v.x * kW, (1.0f - v.y) * kH};
}

// A point that projects off the image reads as 0, which would satisfy a check for darkness, so
// test points have to stay in the camera's view.
float BrightnessAt(const Image& image, const Camera& camera, Vec3 world, int radius = 2) {
  const Vec2 p = PixelOf(camera, world);
  return Brightness(image, static_cast<int>(p.x), static_cast<int>(p.y), radius);
}

// A night: no sun, the night sky, a faint ambient; a grey ground seen from above.
struct Night {
  RenderFixture f{kW, kH};
  Camera* camera = nullptr;
  DirectionalLight* sun = nullptr;
  // The default eye looks straight down from 20 above the ground, so world points on the ground
  // spread evenly over the image.
  explicit Night(Vec3 eye = {0, 20, 0}, Vec3 euler = {90, 0, 0}) {
    camera = f.AddCamera(eye, euler).GetComponent<Camera>();
    sun = f.AddLight({50, 30, 0}, ShadowMode::Soft).GetComponent<DirectionalLight>();
    // The sun object stays in the scene but gives no light, so what a reading gains over the dark
    // picture comes from the lights a test adds.
    sun->intensity = 0.0f;
    SceneObject& looks = f.engine().CreateObject("Looks");
    // The holder is inactive, yet the sky below it still works, because SetSceneSky is handed the
    // component itself.
    looks.SetActive(false);
    SkyMaterial& night = f.engine().CreateObject("NightSky", &looks).AddComponent<SkyMaterial>();
    night.cube = "Night";
    night.ambientColor = Color(0.04f, 0.05f, 0.08f, 1);
    night.groundAmbientColor = Color(0.01f, 0.01f, 0.02f, 1);
    night.fogColor = Color(0.02f, 0.03f, 0.06f, 1);
    SetSceneSky(f.engine(), &night);
    f.AddMesh(MeshKind::Plane, {0, 0, 0}, {80, 1, 80}, Color(0.7f, 0.7f, 0.7f, 1), "Ground");
  }
  SpotLight& AddSpot(Vec3 position, Vec3 euler, const char* name = "Spot") {
    SceneObject& o = f.engine().CreateObject(name);
    o.SetLocalPosition(position);
    o.SetLocalEulerAngles(euler);
    return o.AddComponent<SpotLight>();
  }
};

}  // namespace

TEST(RenderLights, ASpotLightBrightensTheGroundInItsConeAndNotOutside) {
  Night n;
  const Image dark = n.f.Capture(1);
  // LastStats describes the latest frame, so this count must be taken before the next capture
  // replaces it.
  const int calls_without = n.f.renderer().LastStats().draw_calls;
  SpotLight& spot = n.AddSpot({0, 4, 0}, {90, 0, 0});  // straight down
  spot.spotAngle = 40;
  spot.innerSpotAngle = 30;
  spot.intensity = 2;
  spot.range = 10;
  const Image lit = n.f.Capture(1);
  // The cone meets the ground within 4 tan 20° ≈ 1.46 m of the centre.
  EXPECT_GT(BrightnessAt(lit, *n.camera, {0, 0, 0}), 0.7f);
  // The inner cone, 15° to a side, reaches 4 tan 15° ≈ 1.07 m from the centre, so 0.9 m still lies
  // within it. The points below, 2.5 m and 3 m out, are past the outer edge.
  EXPECT_GT(BrightnessAt(lit, *n.camera, {0.9f, 0, 0}), 0.5f);
  EXPECT_NEAR(BrightnessAt(lit, *n.camera, {2.5f, 0, 0}), BrightnessAt(dark, *n.camera, {2.5f, 0, 0}), 0.01f) << "outside the cone";
  EXPECT_NEAR(BrightnessAt(lit, *n.camera, {0, 0, -3}), BrightnessAt(dark, *n.camera, {0, 0, -3}), 0.01f);
  EXPECT_LT(BrightnessAt(dark, *n.camera, {0, 0, 0}), 0.08f) << "a dark night without it";
  EXPECT_EQ(n.f.renderer().LastStats().draw_calls, calls_without) << "a light is no extra draw";
  EXPECT_EQ(n.f.renderer().LastStats().local_lights, 1);
}

TEST(RenderLights, HeadlightsLightTheRoadAheadAndLampsLightPools) {
  // A chase view behind a truck on a road at night.
  Night n({0, 7, -10}, {20, 0, 0});
  n.f.engine().FindByPath("/Ground")->GetComponent<MeshRenderer>()->texture = "road";
  n.f.AddMesh(MeshKind::Box, {0, 1.2f, 0}, {2.4f, 2.0f, 6.0f}, Color(0.8f, 0.1f, 0.1f, 1), "Truck");
  const Image off = n.f.Capture(1);
  for (float x : {-0.8f, 0.8f}) {
    // The truck's front face is at z = 3, so a beam starting at 3.05 is just clear of the box.
    // From 1 m up and tipped 6°, its axis meets the road 1 / tan 6° ≈ 9.5 m ahead, near z = 12.6,
    // between the camera and the farther of the two points measured below.
    SpotLight& beam = n.AddSpot({x, 1.0f, 3.05f}, {6, 0, 0}, "Headlight");  // ahead, tipped a little down
    beam.intensity = 10;
    beam.range = 40;
    beam.spotAngle = 60;
    beam.innerSpotAngle = 40;
  }
  SceneObject& lamp = n.f.engine().CreateObject("StreetLamp");
  lamp.SetLocalPosition({8, 5, 14});
  auto& bulb = lamp.AddComponent<PointLight>();
  bulb.intensity = 3.0f;
  bulb.range = 10;
  const Image on = n.f.Capture(1);
  for (float z : {12.0f, 18.0f}) {
    SCOPED_TRACE(z);
    EXPECT_GT(BrightnessAt(on, *n.camera, {0, 0, z}), BrightnessAt(off, *n.camera, {0, 0, z}) + 0.2f) << "the road ahead";
  }
  // Seen from the nearer headlight this point is about 50° off the axis, beyond the 30° half
  // angle, and it is some 18 m from the lamp, whose range is 10.
  EXPECT_NEAR(BrightnessAt(on, *n.camera, {-9, 0, 10}), BrightnessAt(off, *n.camera, {-9, 0, 10}), 0.02f) << "beside the beams";
  EXPECT_GT(BrightnessAt(on, *n.camera, {8, 0, 14}), BrightnessAt(off, *n.camera, {8, 0, 14}) + 0.2f) << "under the lamp";
  // The point is about 42 m from the headlights, whose range is 40, and far out of the lamp's
  // reach.
  EXPECT_LT(BrightnessAt(on, *n.camera, {0, 0, 45}), 0.08f) << "beyond the beams' range";
}

// The ground is a single draw touched by ten lamps, more than one draw can take. The lamps are
// created in order of distance from the camera, so the index in the last loop is also the rank by
// nearness, and lamps 8 and 9 are the ones left out.
TEST(RenderLights, EachDrawTakesTheEightLightsNearestTheCamera) {
  Night n({0, 6, -4}, {35, 0, 0});
  // Ten lamps in a row going away from the camera, all over the one ground draw.
  for (int i = 0; i < 10; ++i) {
    SceneObject& o = n.f.engine().CreateObject("Lamp" + std::to_string(i));
    o.SetLocalPosition({0, 1.5f, 4.0f * i});
    auto& l = o.AddComponent<PointLight>();
    // From 1.5 up, a range of 2.5 covers a ground circle of radius 2, since 2.5² - 1.5² = 4. Lamps
    // stand 4 apart, so the point under one is out of its neighbours' range and tells whether that
    // one lamp was used.
    l.range = 2.5f;
    l.intensity = 2.0f;
  }
  const Image image = n.f.Capture(1);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // A radius of 1 keeps the sample inside the pools farthest away, which are small on the
    // screen.
    const float b = BrightnessAt(image, *n.camera, {0, 0, 4.0f * i}, 1);
    if (i < kMaxLightsPerDraw) EXPECT_GT(b, 0.15f);
    else EXPECT_LT(b, 0.08f) << "past the eight nearest";
  }
}

// Changes one setting of the same sun between captures. The steps build on each other: shadows are
// already off when the intensity changes, so the night and the flash are compared with the
// shadowless picture, not with the first one.
TEST(RenderSun, GameCodeSetsItsIntensityAndShadowsAtRunTime) {
  RenderFixture f(kW, kH);
  Camera& camera = *f.AddCamera({0, 15, 1}, {90, 0, 0}).GetComponent<Camera>();
  DirectionalLight& sun = *f.AddLight({60, 0, 0}, ShadowMode::Soft).GetComponent<DirectionalLight>();
  f.AddMesh(MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, Color(0.6f, 0.6f, 0.6f, 1));
  f.AddMesh(MeshKind::Box, {0, 1, 0}, {2, 2, 2}, Color(0.8f, 0.8f, 0.8f, 1));
  // The sun stands 60° high and throws shadows towards +Z. The box is 2 high with its far face at
  // z = 1, so its shadow reaches about 1 + 2 / tan 60° ≈ 2.15; z = 1.6 lies inside it and z = -3
  // on the sunny side.
  const Vec3 lit_ground{0, 0, -3}, shadowed_ground{0, 0, 1.6f};
  const Image soft = f.Capture(1);
  sun.shadows = ShadowMode::None;
  const Image none = f.Capture(1);
  sun.intensity = 0.0f;
  const Image night = f.Capture(1);
  sun.intensity = 1.5f;  // a lightning flash
  const Image flash = f.Capture(1);
  EXPECT_GT(BrightnessAt(soft, camera, lit_ground), BrightnessAt(soft, camera, shadowed_ground) + 0.15f);
  EXPECT_NEAR(BrightnessAt(none, camera, lit_ground), BrightnessAt(none, camera, shadowed_ground), 0.02f) << "shadows off";
  EXPECT_LT(BrightnessAt(night, camera, lit_ground), BrightnessAt(none, camera, lit_ground) - 0.2f) << "no sun";
  EXPECT_GT(BrightnessAt(flash, camera, lit_ground), BrightnessAt(none, camera, lit_ground) + 0.1f);
}

// Two boxes share one Material through a pointer, and the third names the same texture itself. One
// call on the material must change the first two and leave the third as it was.
TEST(RenderMaterials, SwappingTheMainTextureChangesEveryRendererUsingIt) {
  RenderFixture f(kW, kH);
  Camera& camera = *f.AddCamera({0, 12, 0}, {90, 0, 0}).GetComponent<Camera>();
  camera.clearFlags = CameraClear::SolidColor;
  f.AddLight({90, 0, 0}, ShadowMode::None).GetComponent<DirectionalLight>()->intensity = 0.5f;
  SceneObject& looks = f.engine().CreateObject("Looks");
  looks.SetActive(false);
  // The material is a component on an object under an inactive parent. The renderers point
  // straight at it, so it takes effect without being active.
  Material& rock = f.engine().CreateObject("RockMat", &looks).AddComponent<Material>();
  rock.mainTexture = "snow";
  for (float x : {-3.0f, 0.0f}) f.AddMesh(MeshKind::Box, {x, 0, 0}, {2, 1, 2}, Color(1.0f)).GetComponent<MeshRenderer>()->material = &rock;
  f.AddMesh(MeshKind::Box, {3, 0, 0}, {2, 1, 2}, Color(1.0f)).GetComponent<MeshRenderer>()->texture = "snow";
  const Image snow = f.Capture(1);
  rock.SetTexture(Material::kMainTexture, "rock");
  const Image plain = f.Capture(1);
  for (float x : {-3.0f, 0.0f}) {
    SCOPED_TRACE(x);
    // The boxes are 1 high and centred on 0, so y = 0.5 is the top face the camera looks down on.
    // A radius of 4 evens out the grain of the texture.
    EXPECT_GT(BrightnessAt(snow, camera, {x, 0.5f, 0}, 4), BrightnessAt(plain, camera, {x, 0.5f, 0}, 4) + 0.2f);
  }
  EXPECT_NEAR(BrightnessAt(snow, camera, {3, 0.5f, 0}, 4), BrightnessAt(plain, camera, {3, 0.5f, 0}, 4), 0.005f)
      << "a renderer with its own texture keeps it";
}

TEST(RenderSky, GameCodeSwitchesTheSkyWithItsAmbientLight) {
  RenderFixture f(kW, kH);
  // The negative pitch tilts the view upwards, so rows near the top of the image show sky and not
  // the box.
  Camera& camera = *f.AddCamera({0, 1, -6}, {-10, 0, 0}).GetComponent<Camera>();
  // With the sun at zero, the box is lit by the sky's ambient light, so a change in its brightness
  // comes from the switch of sky.
  f.AddLight({50, 30, 0}, ShadowMode::None).GetComponent<DirectionalLight>()->intensity = 0.0f;
  f.AddMesh(MeshKind::Box, {0, 1, 0}, {2, 2, 2}, Color(0.8f, 0.8f, 0.8f, 1), "Box");
  SkyMaterial& day = f.engine().CreateObject("GreenSky").AddComponent<SkyMaterial>();
  SkyMaterial& night = f.engine().CreateObject("NightSky").AddComponent<SkyMaterial>();
  night.cube = "Night";
  night.ambientColor = Color(0.05f, 0.06f, 0.1f, 1);
  night.groundAmbientColor = Color(0.01f, 0.01f, 0.02f, 1);
  SetSceneSky(f.engine(), &day);
  const Image bright = f.Capture(1);
  SetSceneSky(f.engine(), &night);
  const Image dark = f.Capture(1);
  EXPECT_GT(Brightness(bright, kW / 2, 10, 3), 0.5f) << "the cloudy day above";
  EXPECT_LT(Brightness(dark, kW / 2, 10, 3), 0.15f) << "the night above";
  // This point is the middle of the face turned to the camera.
  EXPECT_GT(BrightnessAt(bright, camera, {0, 1, -1}), BrightnessAt(dark, camera, {0, 1, -1}) + 0.2f) << "ambient light follows";
}

// One chunk of ground, and 4 x 4 chunks of which most show one layer: each chunk draws with
// only the layers that weigh on it, and must look the same.
TEST(RenderTerrain, LayersBlendByWeightsAndGameCodeSwapsTheirTextures) {
  for (const int resolution : {9, 65}) {
    SCOPED_TRACE("resolution " + std::to_string(resolution));
    RenderFixture f(kW, kH);
    Camera& camera = *f.AddCamera({10, 30, 10}, {90, 0, 0}).GetComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    f.AddLight({90, 0, 0}, ShadowMode::None);
    // Registers a single-coloured picture under a name that terrain layers can use. With no
    // pattern in the texture, a colour on the ground shows directly which layers were blended
    // there.
    auto flat = [&](const char* name, Color c) {
      Image image(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.Set(x, y, c);
      Images(f.engine()).Put(name, image);
    };
    flat("red", Color(1, 0, 0, 1));
    flat("green", Color(0, 1, 0, 1));
    flat("blue", Color(0, 0, 1, 1));
    flat("white4", Color(1, 1, 1, 1));
    SceneObject& o = f.engine().CreateObject("trn");
    Terrain& t = o.AddComponent<Terrain>();
    t.size = {20, 1, 20};
    t.resolution = resolution;
    // The grid needs resolution x resolution heights; zeros make the ground flat at y = 0, the
    // height at which colour() projects its points.
    t.heights.assign(static_cast<std::size_t>(resolution) * resolution, 0.0f);
    t.layers = {TerrainLayer{"red", 5, 0}, TerrainLayer{"green", 5, 0}, TerrainLayer{"blue", 5, 0}, TerrainLayer{"white4", 5, 0}};
    // Four quarters of a 4 x 4 weight grid, one layer each.
    t.weightResolution = 4;
    for (int z = 0; z < 4; ++z)
      for (int x = 0; x < 4; ++x) {
        const int layer = (x < 2 ? 0 : 1) + (z < 2 ? 0 : 2);
        // The layers of one cell lie side by side, cells run along x first and then z, 64 values
        // in all. Cell x = 3, z = 0 belongs to layer 1 and adds 0, 1, 0, 0.
        for (int l = 0; l < 4; ++l) t.weights.push_back(l == layer ? 1.0f : 0.0f);
      }
    const Image image = f.Capture(1);
    auto colour = [&](const Image& img, float x, float z) {
      const Vec2 p = PixelOf(camera, {x, 0, z});
      return MeanColor(img, static_cast<int>(p.x), static_cast<int>(p.y), 2);
    };
    // The ground runs from 0 to 20 along x and z, so 3 and 17 fall well inside the quarters, away
    // from the blend between them.
    EXPECT_GT(colour(image, 3, 3).r, 0.6f);
    EXPECT_LT(colour(image, 3, 3).g, 0.2f);
    EXPECT_GT(colour(image, 17, 3).g, 0.6f);
    EXPECT_LT(colour(image, 17, 3).r, 0.2f);
    EXPECT_GT(colour(image, 3, 17).b, 0.6f);
    EXPECT_LT(colour(image, 3, 17).r, 0.2f);
    // The fourth quarter is white, so all three channels have to be high.
    EXPECT_GT(colour(image, 17, 17).r, 0.6f);
    EXPECT_GT(colour(image, 17, 17).g, 0.6f);
    EXPECT_GT(colour(image, 17, 17).b, 0.6f);
    // x = 10 is the border between the red and green quarters, where the weights of both count.
    const Color edge = colour(image, 10, 3);
    EXPECT_GT(edge.r, 0.2f) << "blended between the red and green quarters";
    EXPECT_GT(edge.g, 0.2f);
    // Replaces the texture of layer 0 and leaves the weights alone, so the quarter that was red
    // turns blue.
    t.SetLayerTexture(0, "blue");
    const Image swapped = f.Capture(1);
    EXPECT_GT(colour(swapped, 3, 3).b, 0.6f);
    EXPECT_LT(colour(swapped, 3, 3).r, 0.2f);
  }
}

TEST(RenderParticles, RainShowsAroundItsObjectFollowsItAndCostsOneDraw) {
  RenderFixture f(kW, kH);
  Camera& camera = *f.AddCamera({0, 2, -20}, {0, 0, 0}).GetComponent<Camera>();
  camera.clearFlags = CameraClear::SolidColor;
  camera.backgroundColor = Color(0, 0, 0, 1);
  f.AddLight({50, 0, 0}, ShadowMode::None);
  SceneObject& truck = f.engine().CreateObject("Truck");
  // The rain box is 6 wide. With the truck at x = -6 it spans -9 to -3, left of the image centre,
  // and after the move to x = 6 it spans 3 to 9. The empty half can therefore be checked for
  // exactly zero lit pixels against the black background.
  truck.SetLocalPosition({-6, 0, 0});
  SceneObject& rain_object = f.engine().CreateObject("Rain", &truck);
  rain_object.SetActive(false);  // set up, then shown, as a scene load does
  rain_object.SetLocalPosition({0, 8, 0});
  auto& rain = rain_object.AddComponent<ParticleEffect>();
  rain.shape = ParticleShape::Box;
  rain.shapeSize = {6, 0, 6};
  rain.velocity = {0, -12, 0};
  rain.rate = 400;
  rain.lifetime = 0.8f;
  // Prewarming happens when the object is shown, so the settings have to be in place before
  // SetActive(true). It fills the effect with about 400 x 0.8 = 320 particles, which is why more
  // than 250 are expected after two frames.
  rain.prewarm = true;
  rain.look = ParticleLook::Streak;
  rain.size = 0.06f;
  rain.color = Color(0.9f, 0.95f, 1.0f, 0.8f);
  rain_object.SetActive(true);
  auto lit_pixels = [](const Image& image, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = x0; x < x1; ++x) n += Brightness(image, x, y, 0) > 0.1f;
    return n;
  };
  const Image before = f.Capture(2);
  const int calls = f.renderer().LastStats().draw_calls;
  EXPECT_GT(lit_pixels(before, 0, kW / 2), 300) << "rain streaks around the truck on the left";
  // The strip of 20 pixels next to the centre is left out of the check as a margin.
  EXPECT_EQ(lit_pixels(before, kW / 2 + 20, kW), 0);
  EXPECT_GT(f.renderer().LastStats().particles, 250u);
  truck.SetLocalPosition({6, 0, 0});
  const Image after = f.Capture(2);
  EXPECT_GT(lit_pixels(after, kW / 2, kW), 300) << "it moved with the truck";
  EXPECT_EQ(lit_pixels(after, 0, kW / 2 - 20), 0) << "travelling with it, leaving nothing behind";
  rain_object.SetActive(false);
  f.Capture(1);
  // The earlier count included the rain, so hiding it must take away exactly one draw.
  EXPECT_EQ(f.renderer().LastStats().draw_calls, calls - 1) << "one draw for the whole effect";
}

TEST(RenderParticles, StonesAreBatchedWithTheMeshes) {
  RenderFixture f(kW, kH);
  Camera& camera = *f.AddCamera({0, 3, -12}, {0, 0, 0}).GetComponent<Camera>();
  f.AddLight({50, 0, 0}, ShadowMode::Soft);
  f.AddMesh(MeshKind::Box, {0, -0.5f, 0}, {30, 1, 30}, Color(0.3f, 0.6f, 0.3f, 1)).GetComponent<MeshRenderer>()->texture = "rock";
  const Image bare = f.Capture(1);
  const int calls = f.renderer().LastStats().draw_calls;
  SceneObject& slide = f.engine().CreateObject("Stones");
  slide.SetLocalPosition({0, 6, 0});
  auto& stones = slide.AddComponent<ParticleEffect>();
  stones.look = ParticleLook::Mesh;
  // The same texture as the ground box, which with the box shape lets the stones share its batch.
  stones.texture = "rock";
  stones.shape = ParticleShape::Box;
  stones.shapeSize = {6, 1, 2};
  stones.size = 0.6f;
  // No steady births: the 20 stones come from Emit alone, and their life of 5 s outlasts the 2 s
  // run below, so the number of instances is exact.
  stones.rate = 0;
  stones.lifetime = 5;
  stones.gravity = 1;
  // Measured from the object at height 6, so the stones come to rest at y = 0, the top of the
  // ground box.
  stones.floor = -6.0f;
  stones.worldSpace = true;
  stones.Emit(20);
  f.harness().Seconds(2.0);
  const Image fallen = f.Capture(1);
  EXPECT_EQ(f.renderer().LastStats().draw_calls, calls) << "the stones joined the rock box batch";
  // The 20 stones and the ground box.
  EXPECT_EQ(f.renderer().LastStats().instances, 21u);
  // Compares the average colour of a 25 x 25 pixel square just above the ground with the same
  // square before the stones, since where a single stone lands is not fixed here.
  EXPECT_GT(glm::length(Vec3(MeanColor(fallen, kW / 2, static_cast<int>(PixelOf(camera, {0, 0.3f, 0}).y), 12) -
                             MeanColor(bare, kW / 2, static_cast<int>(PixelOf(camera, {0, 0.3f, 0}).y), 12))),
            0.02f)
      << "stones lie on the ground";
}

// Boxes far behind the camera share the batch of those in view, but neither the view nor the
// shadow map draws them: the frame costs the same triangles and looks the same.
TEST(RenderCost, InstancesOutOfSightCostNothing) {
  RenderFixture f(kW, kH);
  f.AddCamera({0, 3, -12}, {10, 0, 0});
  f.AddLight({50, 30, 0}, ShadowMode::Soft);
  f.AddMesh(MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, Color(0.8f, 0.8f, 0.8f, 1), "Ground");
  for (int i = 0; i < 4; ++i) f.AddMesh(MeshKind::Box, {3.0f * i - 4.5f, 1, 0}, {1, 2, 1}, Color(0.6f, 0.3f, 0.2f, 1));
  const Image before = f.Capture(1);
  // A copy, not a reference, because these numbers have to survive the next capture for the
  // comparison.
  const auto stats = f.renderer().LastStats();
  // Eight columns by five rows, at z = -400 to -412, behind a camera at z = -12 that looks towards
  // +Z. Size, shape and colour match the boxes in view.
  for (int i = 0; i < 40; ++i) f.AddMesh(MeshKind::Box, {3.0f * (i % 8), 1, -400.0f - 3.0f * (i / 8)}, {1, 2, 1}, Color(0.6f, 0.3f, 0.2f, 1));
  const Image after = f.Capture(1);
  const auto& now = f.renderer().LastStats();
  // Instances counts what was put into batches, seen or not, while triangles counts what was
  // drawn, so the first grows by 40 and the second stays.
  EXPECT_EQ(now.instances, stats.instances + 40);
  EXPECT_EQ(now.triangles, stats.triangles);
  EXPECT_EQ(now.draw_calls, stats.draw_calls);
  // Nothing in the scene moves, so the two pictures can be compared byte for byte.
  EXPECT_TRUE(after.rgba == before.rgba);
}

TEST(RenderCost, InactiveObjectsAreNeverDrawnNorLit) {
  Night n;
  const Image before = n.f.Capture(1);
  const auto stats = n.f.renderer().LastStats();
  SceneObject& hidden = n.f.engine().CreateObject("HiddenLayout");
  // Switched off before the children are added, so they are never active, not even for a frame.
  hidden.SetActive(false);
  for (int i = 0; i < 50; ++i) {
    SceneObject& o = n.f.engine().CreateObject("Thing", &hidden);
    // A grid of 10 by 5 around the middle of the ground, right under the camera, so that anything
    // drawn or lit by mistake would show in the picture.
    o.SetLocalPosition({static_cast<float>(i % 10) - 5, 0.5f, static_cast<float>(i / 10) - 2});
    o.AddComponent<MeshRenderer>().texture = "bricks";
    o.AddComponent<PointLight>().intensity = 3;
    o.AddComponent<ParticleEffect>().rate = 100;
  }
  n.f.engine().CreateObject("HiddenTerrain", &hidden).AddComponent<Terrain>();
  // Several frames, to give the particle effects time in which they could give birth.
  const Image after = n.f.Capture(3);
  const auto& now = n.f.renderer().LastStats();
  EXPECT_EQ(now.draw_calls, stats.draw_calls);
  EXPECT_EQ(now.instances, stats.instances);
  EXPECT_EQ(now.triangles, stats.triangles);
  EXPECT_EQ(now.local_lights, 0);
  EXPECT_EQ(now.particles, 0u);
  EXPECT_TRUE(after.rgba == before.rgba);
}
