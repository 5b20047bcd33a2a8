// The desktop settings kept in the saved game: read into the window's options before it
// opens, and written back when F11, F3 or a resize change the window.
#include <gtest/gtest.h>

#include "game/desktop_settings.h"
#include "platform/engine/engine.h"
#include "support/test_support.h"

namespace {

TEST(DesktopSettings, TheSavedWindowOpensAgainUnlessTheCommandLineSaysOtherwise) {
  testing_support::EngineHarness harness;
  auto& prefs = harness.engine().Prefs();
  platform::WindowOptions fresh;
  ReadWindowSettings(prefs, fresh, false, false);
  EXPECT_EQ(fresh.width, 1280);
  EXPECT_FALSE(fresh.fullscreen);
  EXPECT_TRUE(fresh.vsync);
  EXPECT_EQ(fresh.max_fps, 60);

  prefs.SetInt("WindowWidth", 1600);
  prefs.SetInt("WindowHeight", 900);
  prefs.SetInt("Fullscreen", 1);
  prefs.SetInt("VSync", 0);
  prefs.SetInt("FrameCap", 0);
  platform::WindowOptions saved;
  ReadWindowSettings(prefs, saved, false, false);
  EXPECT_EQ(saved.width, 1600);
  EXPECT_EQ(saved.height, 900);
  EXPECT_TRUE(saved.fullscreen);
  EXPECT_FALSE(saved.vsync);
  EXPECT_EQ(saved.max_fps, 0);

  platform::WindowOptions flags;
  flags.width = 800;
  flags.height = 600;
  ReadWindowSettings(prefs, flags, true, true);
  EXPECT_EQ(flags.width, 800);
  EXPECT_FALSE(flags.fullscreen);  // --window-size without --fullscreen: as given

  // Nonsense in the file opens the default window.
  prefs.SetInt("WindowWidth", -5);
  prefs.SetInt("FrameCap", 45);
  platform::WindowOptions odd;
  ReadWindowSettings(prefs, odd, false, false);
  EXPECT_EQ(odd.width, 1280);
  EXPECT_EQ(odd.max_fps, 60);
}

TEST(DesktopSettings, F11F3AndResizingAreWrittenBack) {
  testing_support::EngineHarness harness;
  auto& engine = harness.engine();
  engine.Prefs().SetInt("ShowFrameRate", 1);
  auto& sync = engine.AddSystem(std::make_unique<DesktopSettingsSync>(true));
  harness.Frames(1);
  EXPECT_TRUE(engine.Screen().show_frame_rate);  // as left last time
  engine.Screen().fullscreen = true;             // F11
  engine.Screen().show_frame_rate = false;       // F3
  engine.Screen().windowed_width = 1024;
  engine.Screen().windowed_height = 640;
  harness.Frames(1);
  (void)sync;
  harness.Restart();
  auto& prefs = harness.engine().Prefs();
  EXPECT_EQ(prefs.GetInt("Fullscreen", -1), 1);
  EXPECT_EQ(prefs.GetInt("ShowFrameRate", -1), 0);
  EXPECT_EQ(prefs.GetInt("WindowWidth", -1), 1024);
  EXPECT_EQ(prefs.GetInt("WindowHeight", -1), 640);
}

}  // namespace
