#include "core/game_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/data_provider.h"
#include "core/game_utils.h"
#include "platform/engine/engine.h"

platform::Ref<GameManager> GameManager::_instance;

GameManager* GameManager::Instance() {
  if (!_instance) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    if (auto* found = engine->FindObjectOfType<GameManager>()) {
      _instance = found;
      engine->KeepAcrossSceneLoads(found->Object());
    }
  }
  return _instance.Get();
}

void GameManager::Awake() {
  Log("Awake Called");
  if (!_instance) {
    _instance = this;
    GetEngine().KeepAcrossSceneLoads(Object());
    return;
  }
  if (_instance.Get() != this) GetEngine().Destroy(Object());
}

void GameManager::Start() {
  Log("Start Called");
  SelectedHillLevel = nullptr;
  SelectedOffroadLevel = nullptr;
  SelectedCityLevel = nullptr;
  SelectedParkingLevel = nullptr;
  SelectedTruck = nullptr;
  SelectedTrailer = nullptr;
  IsGameEnded = false;
  IsCurrencyUpdated = false;
  IsGameFirstLoop = true;
  SetData();
  SetSavedStates();
}

void GameManager::SetData() {
  TrucksDataList = DataProvider::GetVehiclesDataList();
  TrailersDataList = DataProvider::GetTrailersDataList();
  HillLevelsDataList = DataProvider::GetHillLevelsDataList();
  OffroadLevelsDataList = DataProvider::GetOffroadLevelsDataList();
  CityLevelsDataList = DataProvider::GetCityLevelsDataList();
  ParkingLevelsDataList = DataProvider::GetParkingLevelsDataList();

  // Counted without a save of its own: the next write that saves takes it along.
  Prefs().SetInt(GameUtils::GAME_START_COUNT, Prefs().GetInt(GameUtils::GAME_START_COUNT, 0) + 1);
  GameStartCount = Prefs().GetInt(GameUtils::GAME_START_COUNT, 0);
  GetEngine().Screen().never_sleep = true;
}

void GameManager::SetSavedStates() {
  SetTruckAndTrailersStatus();
  SetOffroadModeLevelsStatus();
  SetHillModeLevelsStatus();
  SetCityModeLevelsStatus();
  SetParkingModeLevelsStatus();
}

int GameManager::ClampSelection(const char* key, int index, std::size_t count) {
  const int last = static_cast<int>(count) - 1;
  if (index >= 0 && index <= last) return index;
  const int clamped = index < 0 ? 0 : last;
  Log(std::string("Stored ") + key + " " + std::to_string(index) + " is out of range; using " +
      std::to_string(clamped));
  return clamped;
}

void GameManager::SetTruckAndTrailersStatus() {
  Currency = Prefs().GetInt(GameUtils::TAG_CURRENCY, 0);
  SelectedTruckIndex =
      ClampSelection(GameUtils::SELECTED_TRUCK, Prefs().GetInt(GameUtils::SELECTED_TRUCK, 0), TrucksDataList.size());
  SelectedTrailerIndex = ClampSelection(GameUtils::SELECTED_TRAILER, Prefs().GetInt(GameUtils::SELECTED_TRAILER, 0),
                                        TrailersDataList.size());
  if (Currency == 0) UpdateCurrencyStatus(GameUtils::START_CURRENCY);

  for (auto& truck : TrucksDataList)
    if (Prefs().GetInt(truck->Name + GameUtils::TAG_IS_LOCKED, 1) == 0) truck->IsLocked = false;
  for (auto& trailer : TrailersDataList)
    if (Prefs().GetInt(trailer->Name + GameUtils::TAG_IS_LOCKED, 1) == 0) {
      Log(trailer->Name + "Unlocked");
      trailer->IsLocked = false;
    }
}

void GameManager::RestoreLevels(const std::vector<LevelItemRef>& levels) {
  if (levels.size() < 2) return;
  if (Prefs().GetInt(levels[1]->Name + GameUtils::TAG_IS_LOCKED, 1) == 1) {
    // The mode's second level was never unlocked: only level 1 is open, nothing is restored.
    Prefs().SetInt(levels[0]->Name + GameUtils::TAG_IS_LOCKED, 0);
    Prefs().Save();
    return;
  }
  for (auto& level : levels) {
    const int locked = Prefs().GetInt(level->Name + GameUtils::TAG_IS_LOCKED, 1);
    const int completed = Prefs().GetInt(level->Name + GameUtils::TAG_IS_COMPLETED, 0);
    if (locked == 0) {
      level->IsLocked = false;
      if (completed == 1) level->IsCompleted = true;
    }
  }
}

void GameManager::SetOffroadModeLevelsStatus() { RestoreLevels(OffroadLevelsDataList); }
void GameManager::SetHillModeLevelsStatus() { RestoreLevels(HillLevelsDataList); }
void GameManager::SetCityModeLevelsStatus() { RestoreLevels(CityLevelsDataList); }
void GameManager::SetParkingModeLevelsStatus() { RestoreLevels(ParkingLevelsDataList); }

void GameManager::UpdateCurrencyStatus(int value) {
  // Saturate rather than wrap: a damaged balance must not overflow into a negative one.
  const long long sum = static_cast<long long>(Currency) + value;
  Currency = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  Prefs().SetInt(GameUtils::TAG_CURRENCY, Currency);
  Prefs().Save();
  IsCurrencyUpdated = true;
}

void GameManager::UpdateSelectedTruckIndex(int index) {
  SelectedTruckIndex = index;
  Prefs().SetInt(GameUtils::SELECTED_TRUCK, index);
  Prefs().Save();
}

void GameManager::UpdateSelectedTrailerIndex(int index) {
  SelectedTrailerIndex = index;
  Prefs().SetInt(GameUtils::SELECTED_TRAILER, index);
  Prefs().Save();
}

void GameManager::WriteSetting(const char* key, int value) {
  Prefs().SetInt(key, value);
  Prefs().Save();
}

int GameManager::ReadSetting(const char* key, int fallback) { return Prefs().GetInt(key, fallback); }

void GameManager::UpdateControlType(int value) { WriteSetting(GameUtils::CONTROL_TYPE, value); }
int GameManager::GetControlType() { return ReadSetting(GameUtils::CONTROL_TYPE, 0); }
void GameManager::UpdateControlSide(int value) { WriteSetting(GameUtils::CONTROL_SIDE, value); }
int GameManager::GetControlSide() { return ReadSetting(GameUtils::CONTROL_SIDE, 0); }
void GameManager::UpdateFPControlStatus(int value) { WriteSetting(GameUtils::FP_STATUS, value); }
int GameManager::GetFPControlStatus() { return ReadSetting(GameUtils::FP_STATUS, 1); }
void GameManager::UpdateGraphicsSettings(int value) { WriteSetting(GameUtils::TAG_GRAPHICS, value); }
int GameManager::GetGraphics() { return ReadSetting(GameUtils::TAG_GRAPHICS, 1); }
void GameManager::UpdateTrafficStatus(int value) { WriteSetting(GameUtils::TAG_TRAFFIC, value); }
int GameManager::GetTrafficStatus() { return ReadSetting(GameUtils::TAG_TRAFFIC, 1); }
void GameManager::UpdateMiniMapStatus(int value) { WriteSetting(GameUtils::TAG_MAP, value); }
int GameManager::GetMiniMapStatus() { return ReadSetting(GameUtils::TAG_MAP, 1); }
