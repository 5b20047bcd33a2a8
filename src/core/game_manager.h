#pragma once
// GameManager: the game's state for one run — the catalogue with its saved lock and completion
// flags, the coin balance, the chosen truck, trailer, mode and level, the settings, and the
// run flags scenes hand to each other. A singleton that survives scene loads; a copy brought
// by a later scene destroys itself.
#include <string_view>
#include <vector>

#include "core/level_item.h"
#include "core/preference_keys.h"
#include "core/vehicle_item.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class GameManager : public platform::Component {
 public:
  std::vector<VehicleItemRef> TrucksDataList;
  std::vector<VehicleItemRef> TrailersDataList;
  std::vector<LevelItemRef> HillLevelsDataList;
  std::vector<LevelItemRef> OffroadLevelsDataList;
  std::vector<LevelItemRef> CityLevelsDataList;
  std::vector<LevelItemRef> ParkingLevelsDataList;
  bool IsGameFirstLoop = false;
  bool IsCurrencyUpdated = false;
  int Currency = 0;
  int SelectedTruckIndex = 0;
  int SelectedTrailerIndex = 0;
  int GameStartCount = 0;
  LevelItemRef SelectedHillLevel;
  LevelItemRef SelectedOffroadLevel;
  LevelItemRef SelectedCityLevel;
  LevelItemRef SelectedParkingLevel;
  VehicleItemRef SelectedTruck;
  VehicleItemRef SelectedTrailer;
  bool IsGameEnded = false;
  bool IsOffroadMode = false;
  bool IsHillMode = false;
  bool IsCityMode = false;
  bool IsParkingMode = false;

  // The live instance; finds one among the loaded objects if none is set. Never creates one.
  static GameManager* Instance();

  void Awake() override;
  void Start() override;

  void UpdateCurrencyStatus(int value);
  void UpdateSelectedTruckIndex(int index);
  void UpdateSelectedTrailerIndex(int index);

  void UpdateControlType(int value);
  int GetControlType();
  void UpdateControlSide(int value);
  int GetControlSide();
  void UpdateFPControlStatus(int value);
  int GetFPControlStatus();
  void UpdateGraphicsSettings(int value);
  int GetGraphics();
  void UpdateTrafficStatus(int value);
  int GetTrafficStatus();
  void UpdateMiniMapStatus(int value);
  int GetMiniMapStatus();

  // Start-up steps.
  void SetData();
  void SetSavedStates();
  void SetTruckAndTrailersStatus();
  void SetOffroadModeLevelsStatus();
  void SetHillModeLevelsStatus();
  void SetCityModeLevelsStatus();
  void SetParkingModeLevelsStatus();

 private:
  static platform::Ref<GameManager> _instance;

  void WriteSetting(pref_keys::IntKey key, int value);
  int ReadSetting(pref_keys::IntKey key);
  void RestoreLevels(const std::vector<LevelItemRef>& levels);
  int ClampSelection(std::string_view key, int index, std::size_t count);
};
