/*
 * Pins the built-in lists of trucks, trailers and levels that DataProvider hands out: ids, names,
 * prices, lock states and times. Names matter beyond display, because a record's stored key is its
 * name followed directly by a suffix from GameUtils, so renaming one would lose what players have
 * saved under it.
 */
#include <gtest/gtest.h>

#include "core/data_provider.h"
#include "core/game_utils.h"

TEST(Catalogue, ListsCarryTheCatalogueValues) {
  const auto trucks = DataProvider::GetVehiclesDataList();
  const auto trailers = DataProvider::GetTrailersDataList();
  ASSERT_EQ(trucks.size(), 5u);
  ASSERT_EQ(trailers.size(), 3u);
  const int truck_prices[] = {0, 4000, 7000, 12000, 15000};
  const float truck_power[] = {0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  for (std::size_t i = 0; i < trucks.size(); ++i) {
    // Ids and names count from 1 while the list counts from 0, so index 1 is id 2 and "Truck2".
    EXPECT_EQ(trucks[i]->Id, static_cast<int>(i) + 1);
    EXPECT_EQ(trucks[i]->Name, "Truck" + std::to_string(i + 1));
    // The first truck is free and open; the others start locked until bought.
    EXPECT_EQ(trucks[i]->IsLocked, i != 0);
    EXPECT_EQ(trucks[i]->Price, truck_prices[i]);
    EXPECT_FLOAT_EQ(trucks[i]->Power, truck_power[i]);
  }
  EXPECT_FLOAT_EQ(trucks[4]->Brakes, 0.75f);
  const int trailer_prices[] = {0, 5000, 8000};
  for (std::size_t i = 0; i < trailers.size(); ++i) {
    EXPECT_EQ(trailers[i]->Id, static_cast<int>(i) + 1);
    EXPECT_EQ(trailers[i]->Name, "Trailer" + std::to_string(i + 1));
    EXPECT_EQ(trailers[i]->IsLocked, i != 0);
    EXPECT_EQ(trailers[i]->Price, trailer_prices[i]);
  }
}

TEST(Catalogue, LevelListsFollowOnePatternPerMode) {
  struct Mode {
    // A pointer to the provider's list function, so one loop can check the four modes.
    std::vector<LevelItemRef> (*list)();
    const char* prefix;
    int first_time, fifth_time, last_time;
  };
  const Mode modes[] = {
      {DataProvider::GetHillLevelsDataList, "Level", 220, 300, 400},
      {DataProvider::GetOffroadLevelsDataList, "OffLevel", 220, 250, 300},
      {DataProvider::GetCityLevelsDataList, "CityLevel", 150, 160, 300},
      {DataProvider::GetParkingLevelsDataList, "ParkingLevel", 150, 160, 300},
  };
  for (const Mode& m : modes) {
    SCOPED_TRACE(m.prefix);
    const auto levels = m.list();
    // Stops before the fixed indexes 4 and 14 are read below.
    ASSERT_EQ(levels.size(), 15u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i]->Id, static_cast<int>(i) + 1);
      EXPECT_EQ(levels[i]->Name, m.prefix + std::to_string(i + 1));
      EXPECT_EQ(levels[i]->IsLocked, i != 0);
      EXPECT_FALSE(levels[i]->IsCompleted);
      EXPECT_EQ(levels[i]->EarnedStars, 0);
    }
    // Samples levels 1, 5 and 15 by index 0, 4 and 14.
    EXPECT_EQ(levels[0]->TimeSeconds, m.first_time);
    EXPECT_EQ(levels[4]->TimeSeconds, m.fifth_time);
    EXPECT_EQ(levels[14]->TimeSeconds, m.last_time);
  }
}

TEST(Catalogue, EachCallBuildsNewRecords) {
  auto a = DataProvider::GetVehiclesDataList();
  auto b = DataProvider::GetVehiclesDataList();
  // Unlocking a truck in one list must not show in the other, since callers change these records
  // as the game goes on.
  a[1]->IsLocked = false;
  EXPECT_TRUE(b[1]->IsLocked);
  EXPECT_NE(a[1].get(), b[1].get());
}

TEST(Catalogue, KeysJoinNameAndSuffixWithoutSeparator) {
  EXPECT_EQ(DataProvider::GetVehiclesDataList()[1]->Name + GameUtils::TAG_IS_LOCKED, "Truck2IsLocked");
  EXPECT_EQ(DataProvider::GetTrailersDataList()[2]->Name + GameUtils::TAG_IS_LOCKED, "Trailer3IsLocked");
  EXPECT_EQ(DataProvider::GetHillLevelsDataList()[6]->Name + GameUtils::TAG_IS_COMPLETED, "Level7IsCompleted");
  EXPECT_EQ(DataProvider::GetOffroadLevelsDataList()[6]->Name + GameUtils::TAG_IS_COMPLETED, "OffLevel7IsCompleted");
  EXPECT_EQ(DataProvider::GetCityLevelsDataList()[14]->Name + GameUtils::TAG_IS_LOCKED, "CityLevel15IsLocked");
  EXPECT_EQ(DataProvider::GetParkingLevelsDataList()[0]->Name + GameUtils::TAG_IS_LOCKED, "ParkingLevel1IsLocked");
  // The spelling is part of the stored format, so correcting it would orphan saved balances.
  EXPECT_STREQ(GameUtils::TAG_CURRENCY, "Curreny");
}
