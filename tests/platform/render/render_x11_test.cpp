// Runs in a real X window (the test command starts a virtual X server for it).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/screenshot.h"
#include "platform/ui/input_system.h"
#include "render_fixture.h"

using namespace platform;
using namespace render_testing;

namespace {

void PressF11() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_F11;
  e.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(RenderX11, LookBookInARealWindowThatResizes) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  RenderFixture f(640, 360, /*visible=*/true);
  EXPECT_EQ(f.renderer().GetWindow().VideoDriver(), "x11");
  f.engine().LoadSceneNow("LookBook");
  Image image = f.Capture(2);
  EXPECT_EQ(image.width, 640);
  EXPECT_GT(DistinctColors(image), 400);
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(SaveScreenshot(f.engine(), dir.Path() / "x11.png", &error)) << error;
  EXPECT_GT(std::filesystem::file_size(dir.Path() / "x11.png"), 10000u);

  // The player drags the window larger: the view and the UI follow.
  f.renderer().GetWindow().SetSize(960, 400);
  for (int i = 0; i < 30 && f.renderer().GetWindow().Size().x != 960; ++i) f.harness().Frames(1);
  image = f.Capture(1);
  ASSERT_EQ(image.width, 960);
  EXPECT_EQ(image.height, 400);
  EXPECT_EQ(InputOf(f.engine()).GetInput().ScreenSize(), Vec2(960, 400)) << "pointers map onto the new size";
  const float s = 400.0f / 1080.0f;
  EXPECT_LT(Brightness(image, static_cast<int>(960 - 30 * s - 2), 200, 1), 0.25f) << "the panel moved with the right edge";
  EXPECT_GT(DistinctColors(image), 400);

  // F11 toggles fullscreen. (Without a window manager the X server keeps the window's size.)
  PressF11();
  f.harness().Frames(1);
  EXPECT_TRUE(f.renderer().GetWindow().Fullscreen());
  PressF11();
  f.harness().Frames(1);
  EXPECT_FALSE(f.renderer().GetWindow().Fullscreen());
}
