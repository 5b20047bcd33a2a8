/*
 * Draws whole scenes with the window renderer and checks the pixels read back, from shadows, fog
 * and quality levels to widgets, camera textures and saved pictures. A test finds where to look by
 * projecting a world point through the camera or by asking the UI layout for a widget's place,
 * then compares average colours within a tolerance. Widget places come from the last frame that
 * ran, so at least one frame has to pass before they are asked for.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include "platform/render/screenshot.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "render_fixture.h"

using namespace platform;
using namespace render_testing;

namespace {

// The pixel where a world point shows on a window of that size.
Vec2 PixelOf(const Camera& camera, Vec3 world, int width, int height) {
  // The width and height must be those of the captured image: they give the aspect ratio as well
  // as the scale. The cast keeps the division from being a whole-number one.
  const Vec3 v = camera.WorldToViewportPoint(world, static_cast<float>(width) / height);
  return {v.x * width, (1.0f - v.y) * height};
}

float BrightnessAt(const Image& image, Vec2 p, int radius = 2) {
  return Brightness(image, static_cast<int>(p.x), static_cast<int>(p.y), radius);
}

// Centre of a UI object on the screen, from the layout of the last input phase.
Vec2 ScreenPointOf(Engine& engine, const std::string& path, Vec2 fraction = Vec2(0.5f)) {
  const UiFrame& frame = InputOf(engine).LastUiFrame();
  const UiNode* node = frame.Find(*engine.FindByPath(path));
  // An ASSERT cannot be used in a function that returns a value, so a missing node is recorded as
  // a failure and the point (0, 0) is returned.
  EXPECT_NE(node, nullptr) << path;
  if (!node) return {};
  const Vec2 p = node->box.min + node->box.Size() * fraction;
  // Two steps: from the node's own box to the canvas, then from the canvas to window pixels.
  return frame.ToScreen(*node, node->to_canvas.Apply(p));
}

}  // namespace

TEST(RenderLookBook, ShowsSkyGroundMeshesAndWidgets) {
  RenderFixture f(640, 360);
  f.engine().LoadSceneNow("LookBook");
  const Image image = f.Capture(2);
  EXPECT_GT(DistinctColors(image), 400) << "a blank or flat frame";
  const Color sky = MeanColor(image, 300, 8, 3), ground = MeanColor(image, 300, 330, 3);
  EXPECT_GT(sky.b, sky.r + 0.1f) << "the gradient sky is blue at the top";
  EXPECT_GT(glm::length(Vec3(sky - ground)), 0.2f);
  // The widget panel covers the right side with its dark backdrop.
  const Vec2 panel = ScreenPointOf(f.engine(), "/Canvas/Panel", {0.015f, 0.5f});
  EXPECT_LT(Brightness(image, static_cast<int>(panel.x), static_cast<int>(panel.y), 1), 0.25f);
  // The minimap shows what the top-down camera drew into its texture.
  const Vec2 map = ScreenPointOf(f.engine(), "/Canvas/Minimap/Map");
  // Copies the 40 x 40 pixels around the middle of the map, so that only its colours are counted
  // and not those of the scene around it.
  Image map_region(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) map_region.Set(x, y, image.At(static_cast<int>(map.x) - 20 + x, static_cast<int>(map.y) - 20 + y));
  EXPECT_GT(DistinctColors(map_region), 15);
  EXPECT_GT(f.renderer().LastStats().triangles, 10000u);
  EXPECT_LT(f.renderer().LastStats().draw_calls, 60) << "meshes are batched";
}

TEST(RenderShadows, LitGroundIsBrighterThanTheBoxShadowOnlyWithShadows) {
  constexpr int kW = 320, kH = 240;
  struct Result {
    float lit, shadow, top;
    int penumbra;
  };
  // Builds the same scene afresh for one shadow mode and reduces it to four numbers, so the modes
  // differ in nothing but the light's setting.
  auto render = [](ShadowMode mode) {
    RenderFixture f(kW, kH);
    SceneObject& cam = f.AddCamera({0, 15, 1}, {90, 0, 0});
    cam.GetComponent<Camera>()->clearFlags = CameraClear::SolidColor;
    f.AddLight({60, 0, 0}, mode);  // shadows fall towards +Z
    f.AddMesh(MeshKind::Plane, {0, 0, 0}, {40, 1, 40}, Color(0.6f, 0.6f, 0.6f, 1));
    f.AddMesh(MeshKind::Box, {0, 1, 0}, {2, 2, 2}, Color(0.8f, 0.8f, 0.8f, 1));
    const Image image = f.Capture(1);
    const Camera& c = *cam.GetComponent<Camera>();
    Result r{};
    r.lit = BrightnessAt(image, PixelOf(c, {0, 0, -3}, kW, kH));
    r.shadow = BrightnessAt(image, PixelOf(c, {0, 0, 1.6f}, kW, kH));
    r.top = BrightnessAt(image, PixelOf(c, {0, 2, 0}, kW, kH));
    // Across the shadow's side edge (x = 1): pixels between dark and lit are its soft border.
    const int y = static_cast<int>(PixelOf(c, {0, 0, 1.6f}, kW, kH).y);
    // The box side is at x = 1, so a line from 0.4 to 1.6 starts in its shadow and ends on lit
    // ground.
    const int x0 = static_cast<int>(PixelOf(c, {0.4f, 0, 1.6f}, kW, kH).x), x1 = static_cast<int>(PixelOf(c, {1.6f, 0, 1.6f}, kW, kH).x);
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
      const float b = Brightness(image, x, y, 0);
      // The margin of 0.03 at both ends leaves out fully dark and fully lit pixels; what remains
      // is the width of the soft border in pixels.
      if (b > r.shadow + 0.03f && b < r.lit - 0.03f) ++r.penumbra;
    }
    return r;
  };
  const Result soft = render(ShadowMode::Soft), hard = render(ShadowMode::Hard), none = render(ShadowMode::None);
  EXPECT_GT(soft.top, soft.shadow + 0.15f) << "the lit box is brighter than its shadow";
  EXPECT_GT(soft.lit, soft.shadow + 0.15f);
  EXPECT_GT(hard.lit, hard.shadow + 0.15f);
  EXPECT_NEAR(none.lit, none.shadow, 0.02f) << "no shadow without shadows";
  EXPECT_GT(soft.penumbra, hard.penumbra) << "soft shadows have a wider edge";
}

TEST(RenderUi, PressedAndDisabledButtonsLookDifferent) {
  RenderFixture f(960, 540);
  f.engine().LoadSceneNow("LookBook");
  // Lays the widgets out once, so that ScreenPointOf has places to return.
  f.harness().Frames(1);
  // The press goes to the centre, but colours are read near the left edge, at the same relative
  // spot on both buttons so that they can be compared.
  const Vec2 spot = ScreenPointOf(f.engine(), "/Canvas/Panel/Buttons/Enabled", {0.08f, 0.5f});
  const Vec2 disabled_spot = ScreenPointOf(f.engine(), "/Canvas/Panel/Buttons/Disabled", {0.08f, 0.5f});
  const Vec2 centre = ScreenPointOf(f.engine(), "/Canvas/Panel/Buttons/Enabled");
  auto colour_at = [](const Image& image, Vec2 p) { return MeanColor(image, static_cast<int>(p.x), static_cast<int>(p.y), 1); };

  const Image normal = f.Capture(1);
  InputOf(f.engine()).GetInput().PushPointerDown(kMousePointer, centre);
  const Image pressed = f.Capture(1);
  InputOf(f.engine()).GetInput().PushPointerUp(kMousePointer, centre);
  // Moves the pointer off the button, so that the last picture shows it at rest.
  InputOf(f.engine()).GetInput().PushMouseMove({5, 5}, {0, 0});
  const Image released = f.Capture(1);

  EXPECT_GT(glm::length(Vec3(colour_at(normal, spot) - colour_at(pressed, spot))), 0.05f);
  EXPECT_LT(glm::length(Vec3(colour_at(normal, spot) - colour_at(released, spot))), 0.01f);
  EXPECT_GT(glm::length(Vec3(colour_at(normal, spot) - colour_at(normal, disabled_spot))), 0.05f);
}

TEST(RenderUi, AnchoredRectsKeepTheirCornersInEveryWindow) {
  for (auto [w, h] : {std::pair{640, 360}, std::pair{400, 400}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    RenderFixture f(w, h);
    SceneObject& canvas = f.engine().CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    auto add = [&](const char* name, Vec2 anchor, Vec2 position, Color colour) {
      SceneObject& o = f.engine().CreateObject(name, &canvas);
      auto& r = o.AddComponent<UiRect>();
      // With anchors and pivot on one corner, the position is the offset of the rect's corner from
      // the same corner of the canvas. Canvas y grows upwards, so (-40, -40) points inwards from
      // the top right.
      r.anchorMin = r.anchorMax = r.pivot = anchor;
      r.anchoredPosition = position;
      r.sizeDelta = {200, 200};
      o.AddComponent<UiImage>().color = colour;
    };
    add("TopRight", {1, 1}, {-40, -40}, Color(1, 0, 0, 1));
    add("BottomLeft", {0, 0}, {40, 40}, Color(0, 0, 1, 1));
    const Image image = f.Capture(1);
    // The canvas is laid out for 1920 x 1080 and scaled by the smaller ratio: 1/3 at 640 x 360,
    // about 0.21 at 400 x 400. Each rect covers 40 to 240 units from its edges, so 45 and 235 are
    // inside, 35 and 245 outside.
    const float s = std::min(w / 1920.0f, h / 1080.0f);
    auto at = [&](float x, float y) { return image.At(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_GT(at(w - 45 * s, 45 * s).r, 0.9f) << "inside the top right rect";
    EXPECT_LT(at(w - 35 * s, 35 * s).r, 0.1f) << "its margin";
    EXPECT_GT(at(w - 235 * s, 45 * s).r, 0.9f);
    EXPECT_LT(at(w - 245 * s, 45 * s).r, 0.1f) << "its width scales with the window";
    EXPECT_GT(at(45 * s, h - 45 * s).b, 0.9f) << "inside the bottom left rect";
    EXPECT_LT(at(35 * s, h - 35 * s).b, 0.1f);
  }
}

TEST(RenderTextures, CameraDrawsIntoATextureTheUiShows) {
  RenderFixture f(200, 200);
  SceneObject& cam = f.AddCamera({0, 10, 0}, {90, 0, 0}, "MapCamera");
  auto& c = *cam.GetComponent<Camera>();
  c.targetTexture = "Map";
  c.targetSize = {64, 64};
  c.clearFlags = CameraClear::SolidColor;
  c.backgroundColor = Color(0, 0, 0, 1);
  // The scene has no lamp or sun, so the ground's own glow makes the green certain.
  f.AddMesh(MeshKind::Plane, {0, 0, 0}, {50, 1, 50}, Color(0, 1, 0, 1)).GetComponent<MeshRenderer>()->emission = Color(0, 1, 0, 1);
  SceneObject& canvas = f.engine().CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  // The sprite name equals the camera's target texture, which is all that links the two.
  canvas.AddComponent<UiImage>().sprite = "Map";
  const Image image = f.Capture(1);
  const Color middle = MeanColor(image, 100, 100, 3);
  EXPECT_GT(middle.g, 0.8f) << "the map texture shows the green ground";
  EXPECT_LT(middle.r, 0.3f);
  EXPECT_EQ(ActiveCamera(f.engine()), nullptr) << "no camera on screen, yet the texture is drawn";
}

TEST(RenderFog, FarThingsFadeIntoTheFog) {
  RenderFixture f(200, 200);
  SceneObject& cam = f.AddCamera({0, 0, 0}, {0, 0, 0});
  auto& c = *cam.GetComponent<Camera>();
  c.farClipPlane = 100;
  c.clearFlags = CameraClear::SolidColor;
  SceneObject& settings = f.engine().CreateObject("Settings");
  settings.AddComponent<RenderSettings>().fogColor = Color(0, 0, 1, 1);
  auto glow = [&](Vec3 p) {
    // Size and sideways offset grow with distance, so both boxes look equally large, one left and
    // one right of the centre. Black with a red glow, they show pure red except where the blue fog
    // covers them.
    auto* m = f.AddMesh(MeshKind::Box, p, {p.z * 0.2f, p.z * 0.2f, 1}, Color(0, 0, 0, 1)).GetComponent<MeshRenderer>();
    m->emission = Color(1, 0, 0, 1);
  };
  glow({-0.2f * 10, 0, 10});
  glow({0.2f * 95, 0, 95});
  const Image image = f.Capture(1);
  const Color near_box = MeanColor(image, static_cast<int>(PixelOf(c, {-2, 0, 10}, 200, 200).x), 100, 1);
  const Color far_box = MeanColor(image, static_cast<int>(PixelOf(c, {19, 0, 95}, 200, 200).x), 100, 1);
  EXPECT_GT(near_box.r, 0.9f);
  EXPECT_GT(far_box.b, far_box.r) << "fog starts at 60% of the far clip and is thick at 95%";
}

TEST(RenderQuality, EveryLevelDrawsTheSameScene) {
  RenderFixture f(480, 270);
  f.engine().LoadSceneNow("LookBook");
  float reference = 0.0f;
  // Level 1 has to come first, because its mean brightness is the reference for the other two.
  for (int level : {1, 0, 2}) {
    SCOPED_TRACE(level);
    f.engine().Screen().quality_level = level;
    const Image image = f.Capture(1);
    // Reads the error flag of OpenGL, which would otherwise let a failed call pass unnoticed.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    float mean = 0;
    for (int y = 0; y < image.height; y += 4)
      for (int x = 0; x < image.width; x += 4) mean += Brightness(image, x, y, 0);
    mean /= (image.height / 4) * (image.width / 4);
    if (level == 1) reference = mean;
    EXPECT_NEAR(mean, reference, 0.03f);
    EXPECT_GT(DistinctColors(image), 300);
  }
}

TEST(RenderScreenshot, PngHoldsTheFramebuffer) {
  RenderFixture f(320, 180);
  f.engine().LoadSceneNow("LookBook");
  f.harness().Frames(1);
  testing_support::TempDir dir;
  const auto file = dir.Path() / "shot.png";
  std::string error;
  ASSERT_TRUE(SaveScreenshot(f.engine(), file, &error)) << error;
  // Calls the renderer directly because the fixture's own Capture would first run another frame,
  // and the two pictures have to show the same moment.
  const Image expected = f.renderer().Capture(f.engine());
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, to match the captured image.
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 180);
  const std::vector<std::uint8_t> got(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(pixels);
  EXPECT_TRUE(got == expected.rgba) << "top row first, same pixels";
  // The folder does not exist, so saving must return false and fill in the error text.
  EXPECT_FALSE(SaveScreenshot(f.engine(), dir.Path() / "no-such-folder" / "x.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(RenderScreenshot, HeadlessRunsHaveNoFramebuffer) {
  testing_support::EngineHarness h;
  InstallNullRenderer(h.engine());
  std::string error;
  EXPECT_FALSE(SaveScreenshot(h.engine(), "/tmp/never-written.png", &error));
  EXPECT_NE(error.find("headless"), std::string::npos);
}
