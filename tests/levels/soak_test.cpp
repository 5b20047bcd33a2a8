// The short soak: fifty levels one after another in one process, left by Replay and Next in
// turn, run by scripts/soak.sh with this build's game, so the sanitizers watch all of it.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(Soak, FiftyLevelsInOneProcess) {
  const auto run = testing_support::RunCommand(std::string(CARGOHAUL_SOAK_SCRIPT) + " 50 --game " + CARGOHAUL_GAME);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("soak: 50 levels"), std::string::npos) << run.output;
}

}  // namespace
