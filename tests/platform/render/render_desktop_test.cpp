// The desktop window's own keys and settings: F3's frame-rate display, Print Screen's
// pictures in the data folder, the frame cap and vsync as the screen settings say.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/render/screenshot.h"
#include "platform/ui/input_system.h"
#include "render_fixture.h"

namespace {

using namespace platform;
using render_testing::Brightness;
using render_testing::RenderFixture;

void Tap(Engine& engine, Key key) {
  InputOf(engine).GetInput().PushKey(key, true);
  InputOf(engine).GetInput().PushKey(key, false);
}

// A plain bright backdrop, so that the overlay's dark strip stands out.
void BrightScene(RenderFixture& f) {
  f.AddCamera(Vec3(0, 0, -5), Vec3(0));
  f.AddMesh(MeshKind::Box, Vec3(0, 0, 0), Vec3(40, 40, 1), Color(0.95f, 0.95f, 0.95f, 1.0f))
      .GetComponent<MeshRenderer>()->emission = Color(0.9f, 0.9f, 0.9f, 1.0f);
  f.AddLight(Vec3(0, 180, 0), ShadowMode::None);
}

TEST(DesktopKeys, F3ShowsAndHidesTheFrameRateAtTheTopRight) {
  RenderFixture f(640, 360);
  BrightScene(f);
  const Image before = f.Capture(3);
  const float corner_before = Brightness(before, 600, 14, 6);
  Tap(f.engine(), Key::F3);
  const Image shown = f.Capture(40);
  // Kept for people to look at.
  WritePng(shown, testing_support::BinaryDir() / "desktop_frame_rate.png", nullptr);
  EXPECT_TRUE(f.engine().Screen().show_frame_rate);
  EXPECT_GT(f.renderer().MeasuredFrameRate(), 0.0f);
  EXPECT_LT(Brightness(shown, 600, 14, 6), corner_before - 0.2f);  // the dark strip behind the figures
  EXPECT_NEAR(Brightness(shown, 320, 300), Brightness(before, 320, 300), 0.02f);  // the rest is untouched
  Tap(f.engine(), Key::F3);
  const Image hidden = f.Capture(2);
  EXPECT_FALSE(f.engine().Screen().show_frame_rate);
  EXPECT_NEAR(Brightness(hidden, 600, 14, 6), corner_before, 0.02f);
}

TEST(DesktopKeys, PrintScreenSavesAPictureInTheDataFolderAndSaysWhere) {
  RenderFixture f(400, 300);
  BrightScene(f);
  f.Capture(2);
  Tap(f.engine(), Key::PrintScreen);
  Tap(f.engine(), Key::F3);  // the figures are on screen, not in the picture
  f.harness().Frames(2);
  const auto folder = f.harness().DataDir() / "screenshots";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  std::vector<std::filesystem::path> pictures;
  for (const auto& e : std::filesystem::directory_iterator(folder)) pictures.push_back(e.path());
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(f.engine().Log().Contains("Screenshot saved to " + pictures[0].string()));
  // Another in the same second gets a name of its own.
  Tap(f.engine(), Key::PrintScreen);
  f.harness().Frames(2);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
  // The note over the screen says where it went.
  const Image noted = f.Capture(1);
  EXPECT_LT(Brightness(noted, 390, 40, 3), 0.6f);
}

TEST(DesktopKeys, APrintScreenThatCannotBeWrittenIsSaid) {
  RenderFixture f(200, 150);
  BrightScene(f);
  testing_support::WriteFile(f.harness().DataDir() / "screenshots", "a file where the folder goes");
  Tap(f.engine(), Key::PrintScreen);
  f.harness().Frames(2);
  bool said = false;
  for (const auto& line : f.engine().Log().Lines()) said |= line.starts_with("error: Screenshot not saved: ");
  EXPECT_TRUE(said);
}

TEST(DesktopScreen, TheFrameCapHoldsFramesBack) {
  RenderFixture f(160, 120);
  BrightScene(f);
  f.engine().Screen().max_fps = 30;
  f.harness().Frames(2);
  const auto start = std::chrono::steady_clock::now();
  f.harness().Frames(12);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 11.0 / 30.0 - 0.01);  // at most 30 a second
  f.engine().Screen().vsync = true;  // switched on the live window without a hitch
  f.harness().Frames(2);
  EXPECT_TRUE(f.engine().Screen().vsync);
}

}  // namespace
