// Level set-up: the layout, the rig on its start markers, the camera far distance and the
// start on foot or in the cab. The looks are in level_manager_looks.cpp, cargo and guidance
// in level_manager_cargo.cpp.
#include "gameplay/level_manager.h"

#include <algorithm>

#include <string>

#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "gameplay/level_mode.h"
#include "gameplay/scene_lookup.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "sound/sound_manager.h"

platform::Ref<LevelManager> LevelManager::_instance;

namespace {

constexpr float kBackgroundLoopVolume = 0.1f;

// Entry index of a list, or nullptr when the index is outside it or the entry is empty.
template <std::size_t N>
platform::SceneObject* Entry(const LevelManager::ObjectArray<N>& list, int index) {
  if (index < 0 || index >= static_cast<int>(N)) return nullptr;
  return list[static_cast<std::size_t>(index)].Get();
}

}  // namespace

LevelManager* LevelManager::Instance() { return _instance.Get(); }

void LevelManager::Awake() {
  _instance = this;
  if (auto* sound = SoundManager::Instance()) {
    sound->ResumeSound();
    sound->StopReverseBeep();
    if (auto* loop = sound->backgroundLoop.Get()) loop->volume = kBackgroundLoopVolume;
  }
  GameManager* game = GameManager::Instance();
  if (!game) {
    Log("LevelManager: no GameManager; the level is not set up");
    return;
  }
  game->IsGameEnded = false;
  SetLevel();
  SetTruck();
  SetTrailer();
  SetCameraFar();
  SetFirstPersonCharacter();
  if (game->IsHillMode || game->IsOffroadMode)
    SetEnvironmentforHillandOffroadmode();
  else if (game->IsCityMode || game->IsParkingMode)
    SetEnvironmentforCityandParkingMode();
}

void LevelManager::SetLevel() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  const LevelMode mode = ActiveMode(*game);
  if (mode == LevelMode::None) return;
  const LevelItemRef level = SelectedLevelOf(*game);
  if (!level) {
    Log("SetLevel: no level selected");
    return;
  }
  SelectedLevel = level->Id - 1;

  const LevelList* layouts = nullptr;
  switch (mode) {
    case LevelMode::Offroad:
      SetShown(Road, false);
      SetShown(HillAndOffroadEnvironment, true);
      SetShown(CityEnvironment, false);
      layouts = &OffroadLevels;
      SetShown(CityMinimap, false);
      SetShown(HillMinimap, false);
      SetShown(OffroadMinimap, true);
      break;
    case LevelMode::Hill:
      SetShown(Road, true);
      SetShown(HillAndOffroadEnvironment, true);
      SetShown(CityEnvironment, false);
      layouts = &HillLevels;
      SetShown(CityMinimap, false);
      SetShown(HillMinimap, true);
      SetShown(OffroadMinimap, false);
      break;
    case LevelMode::City:
      SetShown(Road, false);
      SetShown(HillAndOffroadEnvironment, false);
      SetShown(CityEnvironment, true);
      layouts = &CityLevels;
      SetShown(CityMinimap, true);
      SetShown(HillMinimap, false);
      SetShown(OffroadMinimap, false);
      break;
    case LevelMode::Parking:
      SetShown(HillAndOffroadEnvironment, false);
      SetShown(CityEnvironment, false);
      SetShown(ParkingEnvironment, true);
      layouts = &ParkingLevels;
      SetShown(CityMinimap, false);
      SetShown(HillMinimap, false);
      SetShown(OffroadMinimap, false);
      break;
    case LevelMode::None: return;
  }
  if (auto* layout = Entry(*layouts, SelectedLevel))
    layout->SetActive(true);
  else
    Log("SetLevel: no layout for level index " + std::to_string(SelectedLevel));
}

namespace {

struct StartMarkers {
  const LevelManager::LevelList* walker;
  const LevelManager::LevelList* truck;
  const LevelManager::LevelList* trailer;
};

StartMarkers MarkersOf(const LevelManager& level, LevelMode mode) {
  switch (mode) {
    case LevelMode::Offroad:
      return {&level.FPStartPositionOffroadLevels, &level.TruckStartPositionOffroadLevels,
              &level.TrailerStartPositionOffroadLevels};
    case LevelMode::Hill:
      return {&level.FPStartPositionHillLevels, &level.TruckStartPositionHillLevels,
              &level.TrailerStartPositionHillLevels};
    case LevelMode::City:
      return {&level.FPStartPositionCityLevels, &level.TruckStartPositionCityLevels,
              &level.TrailerStartPositionCityLevels};
    case LevelMode::Parking:
      return {&level.FPStartPositionParkingLevels, &level.TruckStartPositionParkingLevels,
              &level.TrailerStartPositionParkingLevels};
    case LevelMode::None: break;
  }
  return {nullptr, nullptr, nullptr};
}

// Puts the object on the level's marker of the list; with no mode (no list) nothing moves.
void PlaceOnMarker(platform::SceneObject& object, const LevelManager::LevelList* markers, int level) {
  if (!markers) return;
  if (auto* marker = Entry(*markers, level)) PlaceAt(object, *marker);
}

}  // namespace

void LevelManager::SetTruck() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->SelectedTruck) {
    Log("SetTruck: no truck selected");
    return;
  }
  SelectedTruck = game->SelectedTruck->Id - 1;
  platform::SceneObject* truck = Entry(Trucks, SelectedTruck);
  if (!truck) {
    Log("SetTruck: no truck model for truck index " + std::to_string(SelectedTruck));
    return;
  }
  PlaceOnMarker(*truck, MarkersOf(*this, ActiveMode(*game)).truck, SelectedLevel);
  // Its GamePlay becomes the player truck here, before anything else reads it.
  truck->SetActive(true);
}

void LevelManager::SetTrailer() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->SelectedTruck) return;
  if (game->SelectedTruck->Id < 3) {
    SelectedTrailer = kNoTrailer;
    return;
  }
  if (!game->SelectedTrailer) {
    Log("SetTrailer: no trailer selected");
    return;
  }
  SelectedTrailer = game->SelectedTrailer->Id - 1;
  platform::SceneObject* trailer = Entry(Trailers, SelectedTrailer);
  if (!trailer) {
    Log("SetTrailer: no trailer model for trailer index " + std::to_string(SelectedTrailer));
    return;
  }
  PlaceOnMarker(*trailer, MarkersOf(*this, ActiveMode(*game)).trailer, SelectedLevel);
  trailer->SetActive(true);
  SetTrailerAttachPoint();
}

void LevelManager::SetTrailerAttachPoint() {
  const ObjectArray<3>* points = nullptr;
  switch (SelectedTrailer) {
    case 0: points = &Trailer1AttachPoints; break;
    case 1: points = &Trailer2AttachPoints; break;
    case 2: points = &Trailer3AttachPoints; break;
    default: return;
  }
  // Only the point that fits the chosen truck can couple; the others stay hidden.
  if (auto* point = Entry(*points, SelectedTruck - 2)) point->SetActive(true);
}

void LevelManager::SetCameraFar() {
  if (auto* camera = DriveCamera.Get()) {
    camera->farClipPlane = static_cast<float>(pref_keys::Read(Prefs(), pref_keys::kCameraFar));
    // The player's field of view for the chase camera rides along with its view distance.
    camera->fieldOfView = static_cast<float>(std::clamp(pref_keys::Read(Prefs(), pref_keys::kChaseFieldOfView), 40, 100));
  }
  if (auto* camera = FPCamera.Get())
    camera->farClipPlane = static_cast<float>(pref_keys::Read(Prefs(), pref_keys::kCameraFar));
}

void LevelManager::SetFirstPersonCharacter() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (auto* walker = FirstPersonCharacter.Get())
    PlaceOnMarker(*walker, MarkersOf(*this, ActiveMode(*game)).walker, SelectedLevel);
  // A scene without a walker and its HUD (the truck yard) always starts in the cab.
  if (game->GetFPControlStatus() == 1 && FirstPersonCharacter.Get() && FPCanvas.Get()) {
    // On foot: the walk HUD and the walker's view until the walker gets in; the driving HUD
    // would otherwise cover the walk controls and start an empty truck.
    SetShown(DriveCanvas, false);
    SetShown(FPCanvas, true);
    SetShown(DriveMainCamera, false);
    SetShown(FirstPersonCharacter, true);
    return;
  }
  SetShown(DriveCanvas, true);
  SetShown(FPCanvas, false);
  SetShown(DriveMainCamera, true);
  SetShown(FirstPersonCharacter, false);
  if (auto* truck = Entry(Trucks, SelectedTruck))
    if (auto* zone = EnterZoneOf(*truck)) zone->SetEnabled(false);
}
