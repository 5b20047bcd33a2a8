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

}  // namespace
