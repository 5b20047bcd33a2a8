/*
 * Builds fresh truck, trailer and level records on every call, so changing one returned list
 * leaves the others as they were. The level getters differ in name prefix and time table and share
 * one helper that numbers the levels from 1. GameManager looks up saved lock and completion state
 * by these names, so renaming an entry cuts it off from what was stored.
 */
#include "core/data_provider.h"

#include <array>
#include <string>

namespace {

// Sizes the time tables and bounds the loop in Levels. A table given fewer values still compiles,
// and its last levels get a time of 0.
constexpr int kLevelsPerMode = 15;

constexpr std::array<int, kLevelsPerMode> kHillTimes{220, 250, 250, 250, 300, 250, 350, 300,
                                                     350, 400, 300, 300, 400, 400, 400};
constexpr std::array<int, kLevelsPerMode> kOffroadTimes{220, 300, 250, 250, 250, 270, 250, 300,
                                                        220, 250, 250, 300, 300, 300, 300};
// City and Parking share their time limits.
constexpr std::array<int, kLevelsPerMode> kCityTimes{150, 150, 200, 170, 160, 200, 200, 170,
                                                     200, 200, 200, 170, 180, 190, 300};

// Entry n - 1 of the table belongs to level n: with kHillTimes, "Level1" gets 220 and "Level2"
// gets 250. The n != 1 flag is false for the first level alone.
std::vector<LevelItemRef> Levels(const char* prefix, const std::array<int, kLevelsPerMode>& times) {
  std::vector<LevelItemRef> list;
  list.reserve(kLevelsPerMode);
  for (int n = 1; n <= kLevelsPerMode; ++n)
    list.push_back(std::make_shared<LevelItem>(n, prefix + std::to_string(n), n != 1, 0, times[n - 1], false));
  return list;
}

}  // namespace

std::vector<VehicleItemRef> DataProvider::GetVehiclesDataList() {
  return {
      std::make_shared<VehicleItem>(1, "Truck1", false, 0, 0.4f, 0.3f, 0.3f, 0.3f),
      std::make_shared<VehicleItem>(2, "Truck2", true, 4000, 0.5f, 0.4f, 0.45f, 0.5f),
      std::make_shared<VehicleItem>(3, "Truck3", true, 7000, 0.6f, 0.5f, 0.55f, 0.6f),
      std::make_shared<VehicleItem>(4, "Truck4", true, 12000, 0.7f, 0.6f, 0.65f, 0.7f),
      std::make_shared<VehicleItem>(5, "Truck5", true, 15000, 0.8f, 0.7f, 0.7f, 0.75f),
  };
}

std::vector<VehicleItemRef> DataProvider::GetTrailersDataList() {
  return {
      std::make_shared<VehicleItem>(1, "Trailer1", false, 0, 0.4f, 0.3f, 0.3f, 0.3f),
      std::make_shared<VehicleItem>(2, "Trailer2", true, 5000, 0.4f, 0.3f, 0.3f, 0.3f),
      std::make_shared<VehicleItem>(3, "Trailer3", true, 8000, 0.4f, 0.3f, 0.3f, 0.3f),
  };
}

std::vector<LevelItemRef> DataProvider::GetHillLevelsDataList() { return Levels("Level", kHillTimes); }
std::vector<LevelItemRef> DataProvider::GetOffroadLevelsDataList() { return Levels("OffLevel", kOffroadTimes); }
std::vector<LevelItemRef> DataProvider::GetCityLevelsDataList() { return Levels("CityLevel", kCityTimes); }
std::vector<LevelItemRef> DataProvider::GetParkingLevelsDataList() { return Levels("ParkingLevel", kCityTimes); }
