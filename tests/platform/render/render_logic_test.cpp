/*
 * Checks the parts of rendering whose results can be computed or read without drawing: the choice
 * of screen camera, camera and shadow matrices, terrain heights, generated textures and skies,
 * quality levels and a scene load under the null renderer. Tests that need a scene build their own
 * EngineHarness, so no engine state passes from one test to another. The camera and shadow tests
 * get their cameras from AddCamera and then move, switch or retarget them through the scene
 * object. Expected values are mostly worked out by hand from small inputs, so changing an input
 * means working out its expectation again.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/base/procedural.h"
#include "platform/render/camera.h"
#include "platform/render/install.h"
#include "platform/render/quality.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/terrain.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// The returned reference points at the component on the new object, so it can be used only while
// the harness's engine lives.
Camera& AddCamera(Engine& engine, const std::string& name, float depth, SceneObject* parent = nullptr) {
  SceneObject& o = engine.CreateObject(name, parent);
  auto& c = o.AddComponent<Camera>();
  c.depth = depth;
  return c;
}

}  // namespace

TEST(Camera, ScreenShowsTheDeepestActiveCamera) {
  testing_support::EngineHarness h;
  Engine& e = h.engine();
  EXPECT_EQ(ActiveCamera(e), nullptr);
  Camera& main = AddCamera(e, "Main", 0);
  Camera& chase = AddCamera(e, "Chase", 1);
  Camera& map = AddCamera(e, "Map", 5);
  map.targetTexture = "Minimap";
  // Map has the greatest depth, 5, yet Chase with depth 1 wins, because a target texture takes a
  // camera out of the contest for the screen.
  EXPECT_EQ(ActiveCamera(e), &chase) << "a camera drawing into a texture is never the screen's";
  chase.Object().SetActive(false);
  EXPECT_EQ(ActiveCamera(e), &main) << "switched by deactivating an object";
  chase.Object().SetActive(true);
  // The object is active again by now, so only the component's own enabled flag can hand the
  // screen back to Main.
  chase.SetEnabled(false);
  EXPECT_EQ(ActiveCamera(e), &main);
  ASSERT_EQ(TextureCameras(e).size(), 1u);
  EXPECT_EQ(TextureCameras(e)[0], &map);
}

TEST(Camera, LooksAlongPlusZWithPlusXOnTheRight) {
  testing_support::EngineHarness h;
  Camera& c = AddCamera(h.engine(), "Cam", 0);
  c.Object().SetLocalPosition({0, 2, -10});
  // The unrotated camera at z = -10 sees this point straight ahead, so it lands in the viewport
  // centre. The returned z is the distance in front of the camera, 0 - (-10) = 10, not a depth
  // squeezed into 0 to 1.
  const Vec3 ahead = c.WorldToViewportPoint({0, 2, 0}, 16.0f / 9.0f);
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_GT(c.WorldToViewportPoint({3, 2, 0}, 1.0f).x, 0.5f);
  EXPECT_GT(c.WorldToViewportPoint({0, 4, 0}, 1.0f).y, 0.5f);
  EXPECT_LT(c.WorldToViewportPoint({0, 2, -20}, 1.0f).z, 0.0f) << "behind";
  c.Object().SetLocalEulerAngles({0, 90, 0});  // now facing +X: +Z is on the left
  EXPECT_LT(c.WorldToViewportPoint({0, 2, -5}, 1.0f).x, 0.5f);
}

TEST(ShadowFit, CoversTheViewAndSnapsToTexels) {
  testing_support::EngineHarness h;
  Camera& c = AddCamera(h.engine(), "Cam", 0);
  c.Object().SetLocalPosition({3, 5, -10});
  c.Object().SetLocalEulerAngles({20, 10, 0});
  const Vec3 light = glm::normalize(Vec3(0.3f, -1.0f, 0.4f));
  // The depths sampled below end at 49, just inside the 50 passed here.
  const Mat4 m = gfx::FitShadowMatrix(c, 1.5f, light, 50.0f, 1024);
  for (float d : {1.0f, 10.0f, 49.0f})
    for (Vec2 v : {Vec2(0.01f), Vec2(0.99f), Vec2(0.01f, 0.99f), Vec2(0.99f, 0.01f)}) {
      // A point at depth d through viewport point v.
      const Mat4 inv = glm::inverse(c.ProjectionMatrix(1.5f) * c.ViewMatrix());
      // Viewport 0 to 1 becomes clip -1 to 1, so 0.01 turns into -0.98. Unprojecting clip z of -1
      // and 1 gives the ray's ends on the near and far planes, and both need the divide by w
      // before they are positions.
      const Vec4 nearp = inv * Vec4(v * 2.0f - 1.0f, -1, 1), farp = inv * Vec4(v * 2.0f - 1.0f, 1, 1);
      const Vec3 a = Vec3(nearp) / nearp.w, b = Vec3(farp) / farp.w;
      const Vec3 p = a + glm::normalize(b - a) * d;
      const Vec4 s = m * Vec4(p, 1);
      EXPECT_LE(std::abs(s.x), 1.0f);
      EXPECT_LE(std::abs(s.y), 1.0f);
      EXPECT_LE(std::abs(s.z), 1.0f);
    }
  // Moving the camera a little moves the map by whole texels only.
  c.Object().SetLocalPosition({3.013f, 5, -10});
  const Mat4 moved = gfx::FitShadowMatrix(c, 1.5f, light, 50.0f, 1024);
  // Column 3 holds the translation. Clip space is 2 units wide over 1024 texels, so a factor of
  // 512 turns the difference into texels. A fractional result would make shadow edges crawl as the
  // camera moves.
  const Vec2 shift = (Vec2(moved[3]) - Vec2(m[3])) * 512.0f;
  EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
  EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
}

TEST(Terrain, HeightsComeFromTheGridOrTheSeed) {
  testing_support::EngineHarness h;
  SceneObject& o = h.engine().CreateObject("Ground");
  auto& t = o.AddComponent<Terrain>();
  t.size = {30, 10, 30};
  t.resolution = 3;
  // Three samples a side over 30 units lie 15 apart, so the single 1 sits at (15, 15). Samples are
  // scaled by size.y, which gives 1 * 10 = 10 there and 5 halfway to its neighbour.
  t.heights = {0, 0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_FLOAT_EQ(t.HeightAt(15, 15), 10.0f);
  EXPECT_FLOAT_EQ(t.HeightAt(7.5f, 15), 5.0f) << "halfway between samples";
  EXPECT_FLOAT_EQ(t.HeightAt(-50, 15), 0.0f) << "clamped at the edge";

  // The resize keeps the centre's 1 as the fifth value, so a height of 0 shows that the whole grid
  // is refused, not read as far as it goes.
  t.heights.resize(5);
  EXPECT_FLOAT_EQ(t.HeightAt(15, 15), 0.0f) << "a grid of the wrong size lies flat";
  // Reads the same faulty grid again, so that the count of 1 shows the error is not logged on each
  // use.
  t.Samples();
  EXPECT_EQ(h.engine().Log().Count("error: Terrain /Ground: heights has 5 values, resolution 3 needs 9; drawing it flat"), 1u)
      << "reported once";

  // With no heights given, the ground is generated from the seed and stretched so that its lowest
  // sample is exactly 0 and its highest exactly 1.
  t.heights.clear();
  t.resolution = 33;
  const std::vector<float> first = t.Samples();
  EXPECT_EQ(first.size(), 33u * 33u);
  EXPECT_EQ(*std::min_element(first.begin(), first.end()), 0.0f);
  EXPECT_EQ(*std::max_element(first.begin(), first.end()), 1.0f);
  t.seed = 2;
  EXPECT_NE(t.Samples(), first);
  // The first samples were taken with the default seed, so this match also needs that default to
  // give the same ground as 1.
  t.seed = 1;
  EXPECT_EQ(t.Samples(), first) << "the same seed gives the same ground";
}

TEST(Procedural, EveryBuiltInTextureIsMadeTheSameEachTime) {
  for (auto name : ProceduralTextureNames()) {
    auto a = MakeProceduralTexture(name), b = MakeProceduralTexture(name);
    ASSERT_TRUE(a && a->Valid()) << name;
    EXPECT_EQ(a->rgba, b->rgba) << name;
  }
  EXPECT_FALSE(MakeProceduralTexture("no-such-texture"));
  EXPECT_FALSE(MakeProceduralSky("no-such-sky"));
}

TEST(Procedural, CubeSkyFacesMeetWithoutSeams) {
  // Neighbouring faces share their edges; a face laid out the wrong way round breaks here.
  for (auto name : ProceduralSkyNames()) {
    const int n = 32;
    auto faces = MakeProceduralSky(name, n);
    ASSERT_TRUE(faces) << name;
    // +Z's right edge meets +X's left edge; +X's right edge meets -Z's left edge. Stars and
    // cloud detail differ between neighbouring texels, so judge the edge as a whole.
    float across = 0.0f, along = 0.0f;
    // The faces used are 4 for +Z, 0 for +X, 5 for -Z, 2 for up and 3 for down. Each row adds two
    // differences to each sum, hence the division by 2 * n, 64 here, for the average.
    for (int y = 0; y < n; ++y) {
      across += glm::length((*faces)[4].At(n - 1, y) - (*faces)[0].At(0, y));
      across += glm::length((*faces)[0].At(n - 1, y) - (*faces)[5].At(0, y));
      along += glm::length((*faces)[4].At(n - 1, y) - (*faces)[0].At(0, n - 1 - y));  // as if one face were upside down
      along += glm::length((*faces)[0].At(n - 1, y) - (*faces)[5].At(0, n - 1 - y));
    }
    EXPECT_LT(across / (2 * n), 0.03f) << name;
    // Faces of nearly one colour would pass the average alone. Needing the upside-down pairing to
    // differ over three times as much shows that the rows run the same way.
    EXPECT_LT(across * 3, along) << name;
    // Up is sky, down is ground: the faces are not swapped.
    EXPECT_NE((*faces)[2].At(n / 2, n / 2), (*faces)[3].At(n / 2, n / 2)) << name;
  }
}

TEST(Quality, HigherLevelsCostMoreAndBuyMore) {
  // Compares level 0 with 1 and 1 with 2. The shadow map size has to grow at each step, while the
  // other settings may stay equal but not get worse.
  for (int level = 0; level < 2; ++level) {
    const QualityProfile lo = QualityFor(level), hi = QualityFor(level + 1);
    EXPECT_LE(lo.resolution_scale, hi.resolution_scale);
    EXPECT_LT(lo.shadow_map_size, hi.shadow_map_size);
    EXPECT_LE(lo.msaa_samples, hi.msaa_samples);
    EXPECT_GE(lo.texture_camera_interval, hi.texture_camera_interval);
  }
  // Levels out of range are clamped, -3 to 0 and 7 to 2. The shadow map size can tell the levels
  // apart because the loop above proved it differs between them.
  EXPECT_EQ(QualityFor(-3).shadow_map_size, QualityFor(0).shadow_map_size);
  EXPECT_EQ(QualityFor(7).shadow_map_size, QualityFor(2).shadow_map_size);
}

TEST(RenderComponents, LookBookSceneLoadsHeadless) {
  testing_support::EngineHarness h;
  InstallNullRenderer(h.engine());
  ASSERT_NO_THROW(h.engine().LoadSceneNow("LookBook"));
  h.Frames(2);
  EXPECT_NE(h.engine().FindByPath("/Cameras/Wide"), nullptr);
  EXPECT_EQ(ActiveCamera(h.engine())->Object().Name(), "Wide");
}
