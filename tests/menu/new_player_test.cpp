// Plays the menu as a new player would, through the game's own executable and script runner:
// consent, the showroom, videos for coins, a purchase, Offroad level 1, the level scene.
#include <gtest/gtest.h>


#include <string>

#include "support/test_support.h"

namespace {

using RunResult = testing_support::CommandResult;
RunResult RunGame(const std::string& args) { return testing_support::RunGame(CARGOHAUL_EXECUTABLE, args); }

TEST(NewPlayer, GoesFromFirstStartToTheLevel) {
  testing_support::TempDir data;
  const RunResult run = RunGame("--headless --ad-fill always --data-dir " + data.Path().string() + " --script " +
                            NEW_PLAYER_SCRIPT);
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string prefs = testing_support::ReadFile(data.Path() / "prefs.json");
  EXPECT_NE(prefs.find("\"Truck2IsLocked\": 0"), std::string::npos) << "the purchase is on disk:\n" << prefs;
}

}  // namespace
