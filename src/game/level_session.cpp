/*
 * Turns text such as a mode and level number into a choice, and puts a choice into the game by
 * writing GameManager's selections before loading the level scene. Parsing checks only the fixed
 * level range, while opening checks level, truck and trailer against the catalogue lists actually
 * loaded. GameManager must therefore exist, with its lists filled, before a selection is made.
 */
#include "game/level_session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "core/game_manager.h"
#include "platform/engine/engine.h"

namespace {

// One frame at 60 a second in microseconds: 1,000,000 / 60 = 16,666.7, rounded up.
constexpr platform::Micros kFrame = 16667;

// The sizes are compared first because std::equal is given no end for the second range and would
// read past a shorter one.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Ids count from 1 and map to index id - 1, so id 1 gives list[0]. With 15 entries, 0 and 16 both
// throw; an empty list rejects every id.
template <class T>
T Pick(const std::vector<T>& list, int id, const char* what) {
  if (id < 1 || id > static_cast<int>(list.size()))
    throw std::invalid_argument(std::string(what) + " " + std::to_string(id) + " is not in the catalogue (1.." +
                                std::to_string(list.size()) + ")");
  return list[static_cast<std::size_t>(id - 1)];
}

}  // namespace

const char* ModeName(LevelMode mode) {
  switch (mode) {
    case LevelMode::Offroad: return "Offroad";
    case LevelMode::Hill: return "Hill";
    case LevelMode::City: return "City";
    case LevelMode::Parking: return "Parking";
    case LevelMode::None: break;
  }
  return "None";
}

std::optional<LevelChoice> ParseLevelChoice(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  LevelChoice choice;
  bool known = false;
  for (LevelMode mode : {LevelMode::Offroad, LevelMode::Hill, LevelMode::City, LevelMode::Parking})
    if (SameName(text.substr(0, colon), ModeName(mode))) {
      choice.mode = mode;
      known = true;
    }
  const std::string_view number = text.substr(colon + 1);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), choice.level);
  // The whole remainder must be a number: "Hill:3" gives level 3, while "Hill:", "Hill:3x" and
  // "Hill:+3" fail in from_chars or stop short of the end. "Hill:16" parses but is out of range.
  if (!known || error != std::errc() || end != number.data() + number.size() || choice.level < 1 ||
      choice.level > 15)
    return std::nullopt;
  return choice;
}

std::string LevelLabel(const LevelChoice& choice) {
  return std::string(ModeName(choice.mode)) + " " + std::to_string(choice.level);
}

void OpenLevel(platform::Engine& engine, const LevelChoice& choice) {
  if (!GameManager::Instance()) {
    engine.LoadSceneNow("Loading");
    engine.Tick(kFrame);
  }
  // Fetched again because loading the scene above may just have created it.
  GameManager* game = GameManager::Instance();
  if (!game) throw std::logic_error("OpenLevel: the loading scene made no GameManager");
  game->IsOffroadMode = choice.mode == LevelMode::Offroad;
  game->IsHillMode = choice.mode == LevelMode::Hill;
  game->IsCityMode = choice.mode == LevelMode::City;
  game->IsParkingMode = choice.mode == LevelMode::Parking;
  // All four lists are indexed, not just the chosen mode's, so the level has to exist in each of
  // them or this throws.
  game->SelectedOffroadLevel = Pick(game->OffroadLevelsDataList, choice.level, "level");
  game->SelectedHillLevel = Pick(game->HillLevelsDataList, choice.level, "level");
  game->SelectedCityLevel = Pick(game->CityLevelsDataList, choice.level, "level");
  game->SelectedParkingLevel = Pick(game->ParkingLevelsDataList, choice.level, "level");
  game->SelectedTruck = Pick(game->TrucksDataList, choice.truck, "truck");
  game->SelectedTrailer = Pick(game->TrailersDataList, choice.trailer, "trailer");
  game->UpdateFPControlStatus(choice.on_foot ? 1 : 0);
  // Loaded last, so the scene starts with every selection already made.
  engine.LoadSceneNow("GamePlay");
}
