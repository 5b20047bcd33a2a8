// The walk HUD drawn at 1280x720 on the software renderer, in the walk yard: the joystick, the
// hint and the crosshair on the way; the enter prompt beside the truck; the driving view once
// in. Checks read real pixels where the layout puts each piece; with CARGOHAUL_SCREENSHOT_DIR
// set, the pictures are written there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/game_setup.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"
#include "platform/walker/first_person_walker.h"
#include "support/test_support.h"

namespace {

using namespace platform;

constexpr int kWidth = 1280, kHeight = 720;

class WalkHudPictures : public ::testing::Test {
 protected:
  WalkHudPictures() {
    RegisterAllComponents(engine());
    GameSetupOptions options;
    options.audio.output = AudioOutput::Loopback;
    options.audio.make_clips_at_start = false;
    options.window = true;
    options.window_options.width = kWidth;
    options.window_options.height = kHeight;
    options.window_options.hidden = true;
    options.window_options.vsync = false;
    options.window_options.max_fps = 0;
    InstallGame(engine(), options);
    engine().LoadSceneNow("WalkYard");
    harness.Seconds(1.0);
  }
  Engine& engine() { return harness.engine(); }
  SceneObject& At(const std::string& path) {
    SceneObject* o = engine().FindByPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  Image Capture(const std::string& name) {
    Image image = engine().GetSystem<RenderSystem>()->Capture(engine());
    if (const char* dir = std::getenv("CARGOHAUL_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(WritePng(image, std::filesystem::path(dir) / (name + "-1280x720.png"), &error)) << error;
    }
    return image;
  }
  // The mean colour of a few pixels around a point of the object's rect (0..1 across it).
  Color ColourIn(const Image& image, const std::string& path, Vec2 at = Vec2(0.5f)) {
    const UiFrame frame = BuildUiFrame(engine(), Vec2(kWidth, kHeight));
    const UiNode* node = frame.Find(At(path));
    if (!node) throw std::runtime_error(path + " is not laid out");
    const Vec2 local = node->box.min + node->box.Size() * at;
    const Vec2 p = frame.ToScreen(*node, node->to_canvas.Apply(local));
    Color sum(0.0f);
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        sum += image.At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
        ++n;
      }
    return sum / static_cast<float>(n);
  }
  static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }

  testing_support::EngineHarness harness;
};

TEST_F(WalkHudPictures, OnTheWayTheJoystickHintAndTruckShow) {
  const Image hud = Capture("walk-hud");
  ASSERT_EQ(hud.width, kWidth);
  ASSERT_EQ(hud.height, kHeight);
  // The same view without the walk HUD, to tell the HUD's pixels from the world's.
  At("/FPCanvas").SetActive(false);
  harness.Frames(1);
  const Image world = engine().GetSystem<RenderSystem>()->Capture(engine());
  At("/FPCanvas").SetActive(true);
  const auto change = [&](const std::string& path, Vec2 at) {
    return Brightness(ColourIn(hud, path, at)) - Brightness(ColourIn(world, path, at));
  };
  // The knob lights its disc, the ring its rim, the hint's panel darkens what it covers.
  EXPECT_GT(change("/FPCanvas/WalkJoystick/Knob", Vec2(0.5f)), 0.2f);
  EXPECT_GT(change("/FPCanvas/WalkJoystick", Vec2(0.5f, 0.985f)), 0.05f);
  EXPECT_LT(change("/FPCanvas/MoveText", Vec2(0.97f, 0.5f)), -0.3f);
  // Away from the HUD the picture is the world's.
  EXPECT_NEAR(change("/FPCanvas/LookArea", Vec2(0.75f, 0.25f)), 0.0f, 0.01f);
  // The truck, white cab and blue bed, ahead in the middle of the view, nothing over it.
  int truck_pixels = 0;
  for (int y = kHeight / 2 - 60; y < kHeight / 2 + 40; ++y)
    for (int x = kWidth / 2 - 120; x < kWidth / 2 + 120; ++x) {
      const Color c = hud.At(x, y);
      truck_pixels += (c.b > 0.45f && c.r < 0.3f) || (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f);
    }
  EXPECT_GT(truck_pixels, 1500);
}

TEST_F(WalkHudPictures, BesideTheTruckThePromptAndEnterButtonShow) {
  SceneObject& walker = At("/FirstPersonCharacter");
  walker.SetWorldPosition(Vec3(-5.0f, 0.0f, 20.8f));
  walker.GetComponent<FirstPersonWalker>()->SetLook(55.0f, -8.0f);
  harness.Seconds(0.3);
  walker.GetComponent<FirstPersonWalker>()->SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  for (int i = 0; i < 120 && !At("/FPCanvas/EnterButton").ActiveInHierarchy(); ++i) harness.Frames(1);
  walker.GetComponent<FirstPersonWalker>()->ClearMoveOverride();
  harness.Seconds(0.5);
  ASSERT_TRUE(At("/FPCanvas/EnterButton").ActiveInHierarchy());
  const Image image = Capture("enter-prompt");
  const Color enter = ColourIn(image, "/FPCanvas/EnterButton", Vec2(0.1f, 0.5f));
  EXPECT_GT(enter.g, 0.5f);
  EXPECT_LT(enter.r, 0.3f);
  EXPECT_LT(Brightness(ColourIn(image, "/FPCanvas/EnterText", Vec2(0.03f, 0.5f))), 0.2f);
  // Amber title letters on the panel: some pixels of its upper half are amber.
  const UiFrame frame = BuildUiFrame(engine(), Vec2(kWidth, kHeight));
  const UiNode* title = frame.Find(At("/FPCanvas/EnterText/Title"));
  ASSERT_NE(title, nullptr);
  int amber = 0;
  const Vec2 a = frame.ToScreen(*title, title->to_canvas.Apply(title->box.min));
  const Vec2 b = frame.ToScreen(*title, title->to_canvas.Apply(title->box.max));
  for (int y = static_cast<int>(b.y); y < static_cast<int>(a.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      const Color c = image.At(x, y);
      amber += c.r > 0.8f && c.g > 0.5f && c.g < 0.85f && c.b < 0.3f;
    }
  EXPECT_GT(amber, 200);

  At("/FPCanvas/EnterButton").GetComponent<UiButton>()->Click();
  harness.Seconds(1.0);
  const Image driving = Capture("driving");
  const Color start = ColourIn(driving, "/DriveCanvas/StartEngine", Vec2(0.1f, 0.5f));
  EXPECT_GT(start.r, 0.6f);
  EXPECT_LT(start.g, 0.3f);
}

}  // namespace
