// The whole menu and a level without a pointer, through the game's executable: once with the
// keyboard alone, once with gamepad events alone (the scripts beside this file); a level's
// every panel the same way; a rebinding that lasts.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

class HandsOffPointer : public ::testing::TestWithParam<const char*> {};

TEST_P(HandsOffPointer, ReachesEveryPanelOfTheMenuAndTheLevel) {
  testing_support::TempDir data;
  const std::string script = std::string(MENU_SCRIPTS_DIR) + "/" + GetParam() + "_menu.script";
  const auto run = testing_support::RunGame(CARGOHAUL_EXECUTABLE, "--headless --ad-fill never --data-dir " +
                                                                      data.Path().string() + " --script " + script);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(" 0 failed"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Menu, HandsOffPointer, ::testing::Values("keyboard", "gamepad"));

// Straight into a level with every ad filled, so the ads over it are closed by keys too.
class HandsOffPointerInALevel : public ::testing::TestWithParam<const char*> {};

TEST_P(HandsOffPointerInALevel, ReachesEveryPanelOfTheLevel) {
  testing_support::TempDir data;
  const std::string script = std::string(MENU_SCRIPTS_DIR) + "/" + GetParam() + "_level.script";
  const auto run = testing_support::RunGame(
      CARGOHAUL_EXECUTABLE,
      "--headless --level Hill:1 --ad-fill always --data-dir " + data.Path().string() + " --script " + script);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(" 0 failed"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Level, HandsOffPointerInALevel, ::testing::Values("keyboard", "gamepad"));

TEST(DesktopSettings, AreStoredAtOnceAndSurviveARestart) {
  testing_support::TempDir data;
  const auto run = testing_support::RunGame(CARGOHAUL_EXECUTABLE, "--headless --ad-fill never --data-dir " +
                                                                      data.Path().string() + " --script " +
                                                                      std::string(MENU_SCRIPTS_DIR) + "/desktop_settings.script");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Controls, AReboundHornIsSavedAndSoundsByItsNewKeyAfterARestart) {
  testing_support::TempDir data;
  const std::string common = "--headless --ad-fill never --data-dir " + data.Path().string() + " --script " +
                             std::string(MENU_SCRIPTS_DIR) + "/";
  const auto menu = testing_support::RunGame(CARGOHAUL_EXECUTABLE, common + "rebind_horn.script");
  ASSERT_EQ(menu.status, 0) << menu.output;
  const auto level = testing_support::RunGame(CARGOHAUL_EXECUTABLE, "--level Hill:1 " + common + "rebind_horn_level.script");
  EXPECT_EQ(level.status, 0) << level.output;
}

}  // namespace
