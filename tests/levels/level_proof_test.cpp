// The level proof: every level of every mode completed by the autoplay through the HUD, with
// truck 1 and with truck 4 pulling trailer 2, each within four fifths of its time limit, no
// failure, no load lost, and the saved game then holding the next level unlocked and the reward
// paid (prove-levels, src/autoplay/level_proof.h); and across the levels every other truck and
// trailer once per mode, truck 2 starting on foot. One case per mode and rig, so they run side
// by side.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct ProofCase {
  const char* name;
  std::vector<std::string> lines;  // prove-levels lines
};

std::string PrintName(const testing::TestParamInfo<ProofCase>& info) { return info.param.name; }
void PrintTo(const ProofCase& c, std::ostream* out) { *out << c.name; }

class LevelProof : public testing::TestWithParam<ProofCase> {};

TEST_P(LevelProof, EveryLevelCompletesInFourFifthsOfItsTimeAndPays) {
  testing_support::TempDir data;
  std::string script;
  for (const auto& line : GetParam().lines) script += line + "\n";
  testing_support::WriteFile(data.Path() / "proof.script", script);
  const auto run = testing_support::RunGame(CARGOHAUL_PROOF_GAME, "--headless --data-dir " + (data.Path() / "game").string() +
                                                                      " --script " + (data.Path() / "proof.script").string());
  std::cout << run.output;
  EXPECT_EQ(run.status, 0) << run.output;
}

const ProofCase kCases[] = {
    {"Hill_Truck1", {"prove-levels Hill Truck1"}},
    {"Hill_Truck4_Trailer2", {"prove-levels Hill Truck4+Trailer2"}},
    {"Hill_OtherRigs", {"prove-levels Hill Truck2 3 on-foot", "prove-levels Hill Truck3+Trailer1 8",
                        "prove-levels Hill Truck5+Trailer3 13"}},
    {"Offroad_Truck1", {"prove-levels Offroad Truck1"}},
    {"Offroad_Truck4_Trailer2", {"prove-levels Offroad Truck4+Trailer2"}},
    {"Offroad_OtherRigs", {"prove-levels Offroad Truck2 4 on-foot", "prove-levels Offroad Truck3+Trailer1 9",
                           "prove-levels Offroad Truck5+Trailer3 14"}},
    {"City_Truck1", {"prove-levels City Truck1"}},
    {"City_Truck4_Trailer2", {"prove-levels City Truck4+Trailer2"}},
    {"City_OtherRigs", {"prove-levels City Truck2 5 on-foot", "prove-levels City Truck3+Trailer1 10",
                        "prove-levels City Truck5+Trailer3 13"}},
    {"Parking_Truck1", {"prove-levels Parking Truck1"}},
    {"Parking_Truck4_Trailer2", {"prove-levels Parking Truck4+Trailer2"}},
    {"Parking_OtherRigs", {"prove-levels Parking Truck2 2 on-foot", "prove-levels Parking Truck3+Trailer1 7",
                           "prove-levels Parking Truck5+Trailer3 12"}},
};
INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, testing::ValuesIn(kCases), PrintName);

}  // namespace
