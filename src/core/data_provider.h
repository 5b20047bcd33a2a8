#pragma once
// The catalogue: five trucks, three trailers and four modes of fifteen levels. Every call
// builds a new list of new records with the catalogue values.
#include <vector>

#include "core/level_item.h"
#include "core/vehicle_item.h"

class DataProvider {
 public:
  static std::vector<VehicleItemRef> GetVehiclesDataList();
  static std::vector<VehicleItemRef> GetTrailersDataList();
  static std::vector<LevelItemRef> GetHillLevelsDataList();
  static std::vector<LevelItemRef> GetOffroadLevelsDataList();
  static std::vector<LevelItemRef> GetCityLevelsDataList();
  static std::vector<LevelItemRef> GetParkingLevelsDataList();
};
