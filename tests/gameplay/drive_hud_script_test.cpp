// The driving HUD played through the game's own executable and script runner.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(DriveHudScript, StartPauseResumeCamerasTimesUpReplay) {
  testing_support::TempDir data, content;
  // The yard stands in as the level, so replay comes back to it.
  const auto scenes = testing_support::ContentDir() / "scenes";
  testing_support::WriteFile(content.Path() / "scenes" / "GamePlay.json",
                             testing_support::ReadFile(scenes / "DriveHud.json"));
  for (const char* file : {"settings.json", "vehicles/rigs.json"})  // the rig builder reads the rigs
    testing_support::WriteFile(content.Path() / file, testing_support::ReadFile(testing_support::ContentDir() / file));
  const auto run = testing_support::RunGame(
      CARGOHAUL_EXECUTABLE, "--headless --ad-fill always --data-dir " + data.Path().string() + " --content-dir " +
                                content.Path().string() + " --scene GamePlay --script " + DRIVE_HUD_SCRIPT);
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
