// Whole sessions through the game's own executable and script runner, each on an empty data
// folder with ads always filling.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

// The temporary folder lives until RunGame has returned its result, so the game has its data for
// the whole run. E2E_SCRIPT_DIR must be a string literal, since it is joined to the "/" at compile
// time.
testing_support::CommandResult PlayFromEmptyFolder(const std::string& script) {
  testing_support::TempDir data;
  return testing_support::RunGame(CARGOHAUL_EXECUTABLE, "--headless --ad-fill always --data-dir " +
                                                            data.Path().string() + " --script " +
                                                            E2E_SCRIPT_DIR "/" + script);
}

TEST(E2eScripts, HillLevelOneHudPauseCamerasTimesUpAndReplay) {
  const auto run = PlayFromEmptyFolder("hill_level_hud.script");
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST(E2eScripts, HillLevelOneDeliveredDoubledAndLevelTwoUnlocked) {
  const auto run = PlayFromEmptyFolder("hill_level_delivery.script");
  EXPECT_EQ(run.status, 0) << run.output;
  // A zero status does not say what was achieved, so the printed line must also show Hill 01
  // completed with Truck1.
  EXPECT_NE(run.output.find("autoplay: Hill 01 with Truck1: completed"), std::string::npos) << run.output;
}

TEST(E2eScripts, OffroadLevelThreeFailedInTheRiverAndReplayed) {
  const auto run = PlayFromEmptyFolder("offroad_water_fail.script");
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
