// Every menu screen drawn at 1920x1080 and 1280x720 on the software renderer. Each button of
// the screen shows its own colour near its corner, so nothing covers it; with
// CARGOHAUL_SCREENSHOT_DIR set, the pictures are written there to be looked at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "menu_screens.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/widgets.h"

using menu_test::AllScreens;
using menu_test::MenuWindow;
using menu_test::ScreenWalker;

namespace {

struct Size {
  int width, height;
};

class Screenshots : public ScreenWalker, public ::testing::WithParamInterface<Size> {
 protected:
  Screenshots() : ScreenWalker(platform::FillPolicy::Always(), MenuWindow{GetParam().width, GetParam().height}) {}

  // Opaque buttons of the screen, and its probes: their colour a few pixels inside their left
  // edge, half-way up (clear of captions, which are centred, and of highlights along edges).
  void CheckButtonsShow(const platform::Image& image, const menu_test::Screen& screen) {
    const platform::Vec2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    const platform::UiFrame frame = platform::BuildUiFrame(engine(), size);
    int checked = 0;
    for (const platform::UiNode& node : frame.nodes) {
      const platform::SceneObject& o = *node.object;
      bool under = false;
      for (const auto& root : screen.roots) under |= o.Path().rfind(root + "/", 0) == 0;
      const bool probed = std::find(screen.probes.begin(), screen.probes.end(), o.Path()) != screen.probes.end();
      auto* button = o.GetComponent<platform::UiButton>();
      auto* picture = o.GetComponent<platform::UiImage>();
      if (!((under && button) || probed) || !picture || !picture->sprite.empty()) continue;
      platform::Color want = picture->color;
      if (button) want *= button->interactable ? button->normalColor : button->disabledColor;
      if (want.a < 0.99f) continue;
      const platform::Vec2 spot(node.box.min.x + 8.0f, node.box.Center().y);
      const platform::Vec2 corner = frame.ToScreen(node, node.to_canvas.Apply(spot));
      const int x = static_cast<int>(corner.x), y = static_cast<int>(corner.y) - 1;
      ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << o.Path();
      const platform::Color got = image.At(x, y);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(got[c], want[c], 0.08f) << screen.name << ": " << o.Path() << " is covered at " << x << "," << y;
      ++checked;
    }
    EXPECT_GT(checked, 0) << screen.name;
  }
};

TEST_P(Screenshots, EveryScreenShowsItsButtons) {
  const char* dir = std::getenv("CARGOHAUL_SCREENSHOT_DIR");
  for (const auto& screen : AllScreens()) {
    SCOPED_TRACE(screen.name);
    Show(screen);
    auto* renderer = engine().GetSystem<platform::RenderSystem>();
    ASSERT_NE(renderer, nullptr);
    const platform::Image image = renderer->Capture(engine());
    ASSERT_EQ(image.width, GetParam().width);
    CheckButtonsShow(image, screen);
    if (dir) {
      const auto file = std::filesystem::path(dir) /
                        (screen.name + "-" + std::to_string(GetParam().width) + "x" +
                         std::to_string(GetParam().height) + ".png");
      std::string error;
      EXPECT_TRUE(platform::WritePng(image, file, &error)) << error;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, Screenshots, ::testing::Values(Size{1920, 1080}, Size{1280, 720}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
