// Every HUD screen drawn at 1280x720 on the software renderer. Each control of the screen is
// drawn where it stands (its pixels differ from the picture without the HUD), and each opaque
// button shows its own colour near its left edge, so nothing covers it. Panels' cards count as
// controls. The panels' keyboard focus is framed where it is and nowhere else. With
// CARGOHAUL_SCREENSHOT_DIR set, the pictures are written there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gameplay/hud_screens.h"
#include "platform/engine/scene_object.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/ui/input_system.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/steering_wheel.h"

namespace hud_test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool Under(const platform::SceneObject& object, const std::vector<std::string>& roots) {
  for (const auto& root : roots)
    if (object.Path().rfind(root + "/", 0) == 0 || object.Path() == root) return true;
  return false;
}

float Difference(const platform::Color& a, const platform::Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

class HudScreenshots : public HudScreenWalker, public ::testing::WithParamInterface<HudScreen> {
 protected:
  HudScreenshots() : HudScreenWalker(platform::FillPolicy::Always(), HudWindow{kWidth, kHeight}) {}
};

TEST_P(HudScreenshots, EveryControlIsDrawnUncovered) {
  const HudScreen& screen = GetParam();
  Show(screen);
  auto* renderer = engine().GetSystem<platform::RenderSystem>();
  ASSERT_NE(renderer, nullptr);
  const platform::Image shot = renderer->Capture(engine());
  ASSERT_EQ(shot.width, kWidth);
  At("/DriveCanvas").SetActive(false);
  const platform::Image bare = renderer->Capture(engine());
  At("/DriveCanvas").SetActive(true);
  Frames(1);
  if (const char* dir = std::getenv("CARGOHAUL_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(platform::WritePng(shot, std::filesystem::path(dir) / ("hud-" + screen.name + ".png"), &error))
        << error;
  }

  const platform::UiFrame frame = platform::BuildUiFrame(engine(), platform::Vec2(kWidth, kHeight));
  int controls = 0;
  for (const platform::UiNode& node : frame.nodes) {
    const platform::SceneObject& o = *node.object;
    if (!Under(o, screen.roots)) continue;
    auto* button = o.GetComponent<platform::UiButton>();
    const bool card = o.Name() == "Card";
    if (!button && !card && !o.GetComponent<platform::UiSlider>() && !o.GetComponent<platform::SteeringWheel>())
      continue;
    ++controls;
    // Drawn: a good part of its box is not the scene behind it.
    int inside = 0, changed = 0;
    for (float fy = 0.1f; fy < 0.95f; fy += 0.1f)
      for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
        const platform::Vec2 p = node.box.min + node.box.Size() * platform::Vec2(fx, fy);
        const platform::Vec2 s = frame.ToScreen(node, node.to_canvas.Apply(p));
        const int x = static_cast<int>(s.x), y = static_cast<int>(s.y);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        ++inside;
        changed += Difference(shot.At(x, y), bare.At(x, y)) > 0.06f;
      }
    EXPECT_GT(inside, 0) << o.Path() << " is off the picture";
    EXPECT_GE(changed * 3, inside) << o.Path() << " hardly shows";
    // Uncovered: an opaque plain button's colour near its left edge.
    auto* picture = o.GetComponent<platform::UiImage>();
    if (!button || !picture || !picture->sprite.empty()) continue;
    platform::Color want = picture->color * button->normalColor;
    if (want.a < 0.99f) continue;
    const platform::Vec2 spot(node.box.min.x + 8.0f, node.box.Center().y);
    const platform::Vec2 s = frame.ToScreen(node, node.to_canvas.Apply(spot));
    const platform::Color got = shot.At(static_cast<int>(s.x), static_cast<int>(s.y) - 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 0.08f) << o.Path() << " is covered";
  }
  EXPECT_GT(controls, 0);
}

INSTANTIATE_TEST_SUITE_P(Hud, HudScreenshots, ::testing::ValuesIn(AllHudScreens()),
                         [](const auto& info) { return info.param.name; });

struct FocusCase {
  const char* screen;
  const char* button;  // under /DriveCanvas
};

class FocusHighlight : public HudScreenWalker, public ::testing::WithParamInterface<FocusCase> {
 protected:
  FocusHighlight() : HudScreenWalker(platform::FillPolicy::Always(), HudWindow{kWidth, kHeight}) {}
};

// The keyboard's focus on a panel's button: a frame around it, in a colour that stands out
// from the button's own (an amber button too) and from the panel behind.
TEST_P(FocusHighlight, FramesTheFocusedButtonInAColourOfItsOwn) {
  const FocusCase& c = GetParam();
  const std::string path = std::string("/DriveCanvas/") + c.button;
  for (const HudScreen& screen : AllHudScreens())
    if (screen.name == c.screen) Show(screen);
  platform::FocusNavigator& focus = platform::InputOf(engine()).Focus();
  for (int i = 0; i < 12 && !(focus.Focused() && focus.Focused()->Path() == path); ++i) {
    Key("Tab", true);
    Frames(1);
    Key("Tab", false);
    Frames(1);
  }
  ASSERT_TRUE(focus.Focused() && focus.Focused()->Path() == path) << path;
  auto* renderer = engine().GetSystem<platform::RenderSystem>();
  const platform::Image shot = renderer->Capture(engine());
  if (const char* dir = std::getenv("CARGOHAUL_SCREENSHOT_DIR")) {
    std::string error;
    EXPECT_TRUE(platform::WritePng(shot, std::filesystem::path(dir) / ("focus-" + std::string(c.screen) + ".png"),
                                   &error))
        << error;
  }
  // A pointer on the shade hides the focus: the same picture without it.
  platform::Input& input = platform::InputOf(engine()).GetInput();
  input.PushPointerDown(platform::kMousePointer, platform::Vec2(4.0f, kHeight / 2.0f));
  input.PushPointerUp(platform::kMousePointer, platform::Vec2(4.0f, kHeight / 2.0f));
  Frames(1);
  ASSERT_EQ(focus.Focused(), nullptr);
  const platform::Image bare = renderer->Capture(engine());

  const platform::UiFrame frame = platform::BuildUiFrame(engine(), platform::Vec2(kWidth, kHeight));
  const platform::UiNode* node = frame.Find(At(path));
  ASSERT_NE(node, nullptr);
  const platform::Color own = At(path).GetComponent<platform::UiImage>()->color;
  const platform::Vec2 lo = node->box.min, hi = node->box.max, mid = node->box.Center();
  // The middle of each side, 9 canvas units out: inside the bright frame.
  const platform::Vec2 spots[] = {{lo.x - 9.0f, mid.y}, {hi.x + 9.0f, mid.y}, {mid.x, lo.y - 9.0f}, {mid.x, hi.y + 9.0f}};
  for (const platform::Vec2& spot : spots) {
    const platform::Vec2 p = frame.ToScreen(*node, node->to_canvas.Apply(spot));
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    ASSERT_TRUE(x >= 0 && y >= 0 && x < kWidth && y < kHeight);
    const platform::Color ring = shot.At(x, y);
    EXPECT_GT(Difference(ring, bare.At(x, y)), 0.3f) << path << " at " << x << "," << y << ": no frame over the panel";
    EXPECT_GT(Difference(ring, own), 0.25f) << path << " at " << x << "," << y << ": the frame is the button's colour";
  }
  // Nowhere else: another button of the panel has no frame.
  int framed = 0;
  for (int y = 0; y < kHeight; y += 3)
    for (int x = 0; x < kWidth; x += 3) framed += Difference(shot.At(x, y), bare.At(x, y)) > 0.3f;
  const platform::Vec2 size = frame.ToScreen(*node, node->to_canvas.Apply(hi + platform::Vec2(14.0f))) -
                              frame.ToScreen(*node, node->to_canvas.Apply(lo - platform::Vec2(14.0f)));
  EXPECT_LT(framed * 9, static_cast<int>(std::abs(size.x * size.y))) << "more than one button's frame changed";
}

INSTANTIATE_TEST_SUITE_P(Hud, FocusHighlight,
                         ::testing::Values(FocusCase{"PausePanel", "PausePanel/Card/Home"},
                                           FocusCase{"LevelFailPanel", "LevelFailPanel/Card/Replay"},
                                           FocusCase{"LevelCompleteMainPanel",
                                                     "LevelCompleteMainPanel/Card/DoubleRewardPanel/DoubleReward"},
                                           FocusCase{"LevelCompleteView",
                                                     "LevelCompleteMainPanel/Card/LevelCompletePanel/Next"},
                                           FocusCase{"FeedbackPanel", "FeedbackPanel/Card/Rate"}),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace hud_test
