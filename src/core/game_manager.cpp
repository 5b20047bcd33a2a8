/*
 * Keeps one manager alive across scene loads and lays the player's saved state over the catalogue
 * lists. Start builds the lists first and then reads locks, completion, currency and selections
 * into them, so SetData has to run before SetSavedStates. Later changes go through the Update
 * methods, which write the preference and save at once.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/data_provider.h"
#include "core/game_utils.h"
#include "core/preference_keys.h"
#include "platform/engine/engine.h"

platform::Ref<GameManager> GameManager::_instance;

// Searches the scene when nothing is registered yet, so a caller may come before the manager's own
// Awake. The result is null without a current engine or a manager in the scene.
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
  // A second manager, as when a scene holding one is loaded again, removes its own object and the
  // first keeps its state. The comparison with this is needed because Instance() may have
  // registered this very object before its Awake ran.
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
  pref_keys::Write(Prefs(), pref_keys::kGameStartCount, pref_keys::Read(Prefs(), pref_keys::kGameStartCount) + 1);
  GameStartCount = pref_keys::Read(Prefs(), pref_keys::kGameStartCount);
  GetEngine().Screen().never_sleep = true;
}

void GameManager::SetSavedStates() {
  SetTruckAndTrailersStatus();
  SetOffroadModeLevelsStatus();
  SetHillModeLevelsStatus();
  SetCityModeLevelsStatus();
  SetParkingModeLevelsStatus();
}

// Brings a stored index into the list's range; count must be at least 1. With five trucks, 7
// becomes 4 and -2 becomes 0. The corrected index is only returned, not written back, so the
// stored value stays as it was until a new selection is saved.
int GameManager::ClampSelection(std::string_view key, int index, std::size_t count) {
  const int last = static_cast<int>(count) - 1;
  if (index >= 0 && index <= last) return index;
  const int clamped = index < 0 ? 0 : last;
  Log("Stored " + std::string(key) + " " + std::to_string(index) + " is out of range; using " +
      std::to_string(clamped));
  return clamped;
}

void GameManager::SetTruckAndTrailersStatus() {
  using pref_keys::kSelectedTrailer, pref_keys::kSelectedTruck;
  Currency = pref_keys::Read(Prefs(), pref_keys::kCurrency);
  SelectedTruckIndex = ClampSelection(kSelectedTruck.name, pref_keys::Read(Prefs(), kSelectedTruck), TrucksDataList.size());
  SelectedTrailerIndex =
      ClampSelection(kSelectedTrailer.name, pref_keys::Read(Prefs(), kSelectedTrailer), TrailersDataList.size());
  // Has to follow the read of Currency, because UpdateCurrencyStatus adds to that member. A
  // balance of exactly 0 receives the starting amount at every start.
  if (Currency == 0) UpdateCurrencyStatus(GameUtils::START_CURRENCY);

  // Saved values can only open an item here: a stored lock other than 0 leaves the catalogue's own
  // flag in place.
  for (auto& truck : TrucksDataList)
    if (pref_keys::Read(Prefs(), truck->Name, pref_keys::kIsLocked) == 0) truck->IsLocked = false;
  for (auto& trailer : TrailersDataList)
    if (pref_keys::Read(Prefs(), trailer->Name, pref_keys::kIsLocked) == 0) {
      Log(trailer->Name + "Unlocked");
      trailer->IsLocked = false;
    }
}

// Takes the second level's stored lock as the sign of progress in a mode, so the size check must
// come before levels[1] is read. On the early return the records keep their catalogue flags.
void GameManager::RestoreLevels(const std::vector<LevelItemRef>& levels) {
  if (levels.size() < 2) return;
  if (pref_keys::Read(Prefs(), levels[1]->Name, pref_keys::kIsLocked) == 1) {
    // The mode's second level was never unlocked: only level 1 is open, nothing is restored.
    pref_keys::Write(Prefs(), levels[0]->Name, pref_keys::kIsLocked, 0);
    Prefs().Save();
    return;
  }
  for (auto& level : levels) {
    const int locked = pref_keys::Read(Prefs(), level->Name, pref_keys::kIsLocked);
    const int completed = pref_keys::Read(Prefs(), level->Name, pref_keys::kIsCompleted);
    // Completion counts only for an unlocked level; a stored completion beside a stored lock of 1
    // is ignored.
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

// Adds value to the balance, so a negative value spends. The sum may drop below zero, so a caller
// that spends has to compare the price with Currency first. At 2147483647, adding 100 leaves the
// balance unchanged.
void GameManager::UpdateCurrencyStatus(int value) {
  // Saturate rather than wrap: a damaged balance must not overflow into a negative one.
  const long long sum = static_cast<long long>(Currency) + value;
  Currency = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  pref_keys::Write(Prefs(), pref_keys::kCurrency, Currency);
  Prefs().Save();
  IsCurrencyUpdated = true;
}

// The index is stored unchecked and meets ClampSelection only at the next Start. SelectedTruck is
// not changed here.
void GameManager::UpdateSelectedTruckIndex(int index) {
  SelectedTruckIndex = index;
  pref_keys::Write(Prefs(), pref_keys::kSelectedTruck, index);
  Prefs().Save();
}

void GameManager::UpdateSelectedTrailerIndex(int index) {
  SelectedTrailerIndex = index;
  pref_keys::Write(Prefs(), pref_keys::kSelectedTrailer, index);
  Prefs().Save();
}

// The settings below keep no copy in the manager: each getter reads the preferences again and so
// returns the last value written. Values are stored as given, without a range check.
void GameManager::WriteSetting(pref_keys::IntKey key, int value) {
  pref_keys::Write(Prefs(), key, value);
  Prefs().Save();
}

int GameManager::ReadSetting(pref_keys::IntKey key) { return pref_keys::Read(Prefs(), key); }

void GameManager::UpdateControlType(int value) { WriteSetting(pref_keys::kControlType, value); }
int GameManager::GetControlType() { return ReadSetting(pref_keys::kControlType); }
void GameManager::UpdateControlSide(int value) { WriteSetting(pref_keys::kControlSide, value); }
int GameManager::GetControlSide() { return ReadSetting(pref_keys::kControlSide); }
void GameManager::UpdateFPControlStatus(int value) { WriteSetting(pref_keys::kFpStatus, value); }
int GameManager::GetFPControlStatus() { return ReadSetting(pref_keys::kFpStatus); }
void GameManager::UpdateGraphicsSettings(int value) { WriteSetting(pref_keys::kGraphics, value); }
int GameManager::GetGraphics() { return ReadSetting(pref_keys::kGraphics); }
void GameManager::UpdateTrafficStatus(int value) { WriteSetting(pref_keys::kTraffic, value); }
int GameManager::GetTrafficStatus() { return ReadSetting(pref_keys::kTraffic); }
void GameManager::UpdateMiniMapStatus(int value) { WriteSetting(pref_keys::kMap, value); }
int GameManager::GetMiniMapStatus() { return ReadSetting(pref_keys::kMap); }
