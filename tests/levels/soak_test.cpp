// The short soak: fifty levels one after another in one process, left by Replay and Next in
// turn, run by scripts/soak.sh with this build's game, so the sanitizers watch all of it. After
// Parking's fifteen levels, Next goes on to the Hill levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/test_support.h"

namespace {

using CarPlaces = std::map<std::string, nlohmann::json>;

void CollectCars(const nlohmann::json& object, const std::string& parent, CarPlaces& cars) {
  const std::string path = parent + "/" + object.value("name", "");
  if (parent == "/CityTraffic/Cars") cars[path] = object.value("position", nlohmann::json());
  for (const auto& child : object.value("children", nlohmann::json::array())) CollectCars(child, path, cars);
}

CarPlaces CarsIn(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  CarPlaces cars;
  if (scene.is_object())
    for (const auto& root : scene.value("objects", nlohmann::json::array())) CollectCars(root, "", cars);
  return cars;
}

TEST(Soak, FiftyLevelsInOneProcess) {
  const auto run = testing_support::RunCommand(std::string(CARGOHAUL_SOAK_SCRIPT) + " 50 --game " + CARGOHAUL_GAME);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("soak: 50 levels, 50 completed"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("soak 31/50: Hill 01"), std::string::npos) << "on to the next mode\n" << run.output;
}

// A level played again in the same process starts its traffic as the first time did, however
// many frames came before it (each play-level below follows a different lead-in).
TEST(Soak, ALevelPlayedAgainStartsItsTrafficTheSameWay) {
  testing_support::TempDir work;
  std::string script;
  for (int play = 0; play < 3; ++play)
    script += "wait-frames " + std::to_string(play + 1) + "\nplay-level City:12 Truck1\nwait 3\nwait-frames 1\ndump-scene " +
              (work.Path() / ("play" + std::to_string(play) + ".json")).string() + "\n";
  testing_support::WriteFile(work.Path() / "traffic.script", script);
  const auto run = testing_support::RunGame(CARGOHAUL_PROOF_GAME, "--headless --ad-fill never --level parking:1 --data-dir " +
                                                                (work.Path() / "game").string() + " --script " +
                                                                (work.Path() / "traffic.script").string());
  ASSERT_EQ(run.status, 0) << run.output;
  const CarPlaces first = CarsIn(work.Path() / "play0.json");
  ASSERT_GE(first.size(), 10u) << "the city's cars are in the dump";
  ASSERT_TRUE(first.count("/CityTraffic/Cars/Car11"));
  for (const char* again : {"play1.json", "play2.json"}) EXPECT_EQ(CarsIn(work.Path() / again), first) << again;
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
