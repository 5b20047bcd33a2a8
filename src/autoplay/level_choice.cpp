/*
 * Turns text naming a mode, level, truck and trailer into a LevelChoice, and puts a finished
 * choice into GameManager before the level scene loads. The Parse functions return an error text
 * on failure and nullopt on success, and write their out parameter only once the whole input has
 * been accepted, so an earlier choice survives bad input. Numbers stay 1-based in the choice;
 * StartLevel turns them into list indices and counts on the ranges the parsers enforce.
 */
#include "autoplay/level_choice.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/game_manager.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kLevelsPerMode = 15;
constexpr int kTrucks = 5;
constexpr int kTrailers = 3;

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 become where char is signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The whole text must be the number: "7" gives 7, while "7a", " 7", "+7", an empty text and a
// value too big for int give nullopt.
std::optional<int> Whole(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

const char* LevelModeName(LevelMode mode) {
  switch (mode) {
    case LevelMode::Hill: return "Hill";
    case LevelMode::Offroad: return "Offroad";
    case LevelMode::City: return "City";
    case LevelMode::Parking: return "Parking";
    case LevelMode::None: break;
  }
  return "None";
}

// Both sides are lowered, so "HILL" finds Hill. None is left out of the list, so the word "none"
// is refused like an unknown name.
std::optional<LevelMode> LevelModeFromName(std::string_view name) {
  for (LevelMode mode : {LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking})
    if (Lower(name) == Lower(LevelModeName(mode))) return mode;
  return std::nullopt;
}

std::optional<std::string> ParseRigNumber(std::string_view text, std::string_view kind, int count, int& out) {
  std::string_view digits = text;
  const std::string lower = Lower(text);
  // The prefix is optional: "Truck4" loses five characters and leaves "4", and a bare "4" is used
  // as it is. "Truck" alone leaves nothing, which Whole refuses.
  if (lower.rfind(Lower(kind), 0) == 0) digits = text.substr(kind.size());
  const auto n = Whole(digits);
  if (!n || *n < 1 || *n > count)
    return std::string(text) + " is no " + Lower(kind) + " (" + std::string(kind) + "1 to " + std::string(kind) +
           std::to_string(count) + ")";
  out = *n;
  return std::nullopt;
}

std::optional<std::string> ParseLevelChoice(const std::vector<std::string>& words, LevelChoice& out) {
  if (words.size() < 2 || words.size() > 4) return "needs MODE LEVEL [TRUCK [TRAILER]]";
  // Starts from the defaults, so a truck or trailer not named becomes 1 rather than what out held
  // before.
  LevelChoice choice;
  const auto mode = LevelModeFromName(words[0]);
  if (!mode) return words[0] + " is no mode (Hill, Offroad, City or Parking)";
  choice.mode = *mode;
  const auto level = Whole(words[1]);
  if (!level || *level < 1 || *level > kLevelsPerMode) return words[1] + " is no level (1 to 15)";
  choice.level = *level;
  if (words.size() > 2)
    if (auto e = ParseRigNumber(words[2], "Truck", kTrucks, choice.truck)) return e;
  if (words.size() > 3)
    if (auto e = ParseRigNumber(words[3], "Trailer", kTrailers, choice.trailer)) return e;
  out = choice;
  return std::nullopt;
}

std::optional<std::string> ParseLevelFlag(std::string_view text, LevelChoice& out) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return "--level needs MODE:LEVEL, e.g. hill:7";
  // ParseLevelChoice sets truck and trailer back to 1 when given two words, so it works on a copy
  // and only mode and level are taken over. A rig already in out is kept.
  LevelChoice choice = out;
  std::vector<std::string> words{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
  if (auto e = ParseLevelChoice(words, choice)) return "--level: " + *e;
  out.mode = choice.mode;
  out.level = choice.level;
  return std::nullopt;
}

std::optional<std::string> StartLevel(platform::Engine& engine, const LevelChoice& choice) {
  GameManager* game = GameManager::Instance();
  if (!game || game->TrucksDataList.size() < kTrucks || game->TrailersDataList.size() < kTrailers)
    return "no game state to start a level from (the loading scene brings it)";
  const std::vector<LevelItemRef>* lists[] = {&game->HillLevelsDataList, &game->OffroadLevelsDataList,
                                              &game->CityLevelsDataList, &game->ParkingLevelsDataList};
  // One index serves both lists and selected below, so the two arrays must keep the same mode
  // order.
  const int m = choice.mode == LevelMode::Hill ? 0 : choice.mode == LevelMode::Offroad ? 1 : choice.mode == LevelMode::City ? 2 : 3;
  const auto& levels = *lists[m];
  if (static_cast<int>(levels.size()) < choice.level) return "the catalogue has no such level";
  // All four flags are written, which also clears the one a previous level left set.
  game->IsHillMode = choice.mode == LevelMode::Hill;
  game->IsOffroadMode = choice.mode == LevelMode::Offroad;
  game->IsCityMode = choice.mode == LevelMode::City;
  game->IsParkingMode = choice.mode == LevelMode::Parking;
  LevelItemRef* selected[] = {&game->SelectedHillLevel, &game->SelectedOffroadLevel, &game->SelectedCityLevel,
                              &game->SelectedParkingLevel};
  *selected[m] = levels[static_cast<std::size_t>(choice.level - 1)];
  game->UpdateSelectedTruckIndex(choice.truck - 1);
  game->SelectedTruck = game->TrucksDataList[static_cast<std::size_t>(choice.truck - 1)];
  game->UpdateSelectedTrailerIndex(choice.trailer - 1);
  game->SelectedTrailer = game->TrailersDataList[static_cast<std::size_t>(choice.trailer - 1)];
  // The scene is asked for last, once every selection is in place for it to read.
  engine.LoadScene("GamePlay");
  return std::nullopt;
}
