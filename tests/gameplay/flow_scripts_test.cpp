// The coupling and the cargo choice played through the game's own executable and script
// runner, on the committed level scene.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

TEST(FlowScripts, TruckFourBacksOntoTrailerTwoAndLoadsIt) {
  testing_support::TempDir data;
  // A player who has bought truck 4 and trailer 2, chosen them, and starts in the cab.
  testing_support::WriteFile(data.Path() / "prefs.json", R"({"format": "cargohaul-prefs", "version": 1, "values": {
      "OneTime": 1, "Gdpr": "ShowRelevant", "GameStartCount": 1, "Truck4IsLocked": 0, "Trailer2IsLocked": 0,
      "SelectedTruck": 3, "SelectedTrailer": 1, "FPStatus": 0}})");
  const auto run = testing_support::RunGame(
      CARGOHAUL_EXECUTABLE,
      "--headless --ad-fill always --data-dir " + data.Path().string() + " --script " + COUPLE_TRAILER_SCRIPT);
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
