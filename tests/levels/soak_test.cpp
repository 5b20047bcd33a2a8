// The short soak: fifty levels one after another in one process, left by Replay and Next in
// turn, run by scripts/soak.sh with this build's game, so the sanitizers watch all of it. After
// Parking's fifteen levels, Next goes on to the Hill levels.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(Soak, FiftyLevelsInOneProcess) {
  const auto run = testing_support::RunCommand(std::string(CARGOHAUL_SOAK_SCRIPT) + " 50 --game " + CARGOHAUL_GAME);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("soak: 50 levels, 50 completed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("soak 31/50: Hill 01"), std::string::npos) << "on to the next mode\n" << run.output;
}

// With every Parking level open (the mode played through before), Next still goes on to the
// level after the one played, not to the highest the menu offers.
TEST(Soak, NextGoesOnToTheFollowingLevelOfAModePlayedThrough) {
  testing_support::TempDir work;
  std::string open;
  for (int n = 1; n <= 15; ++n) open += std::string(n > 1 ? ", " : "") + "\"ParkingLevel" + std::to_string(n) + "IsLocked\": 0";
  testing_support::WriteFile(work.Path() / "game" / "prefs.json",
                             "{\"format\": \"cargohaul-prefs\", \"version\": 1, \"values\": {" + open + "}}");
  testing_support::WriteFile(work.Path() / "soak.script", "soak 4\n");
  const auto run = testing_support::RunGame(CARGOHAUL_GAME, "--headless --ad-fill always --level parking:1 --data-dir " +
                                                                (work.Path() / "game").string() + " --script " +
                                                                (work.Path() / "soak.script").string());
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* line : {"soak 2/4: Parking 01", "soak 3/4: Parking 02", "soak 4/4: Parking 02"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

}  // namespace
