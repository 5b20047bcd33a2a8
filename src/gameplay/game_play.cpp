// The player truck: becoming the player, its start-up, engine start and the body view.
#include "gameplay/game_play.h"

#include <string>

#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "gameplay/level_manager.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/render/camera.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "sound/sound_manager.h"

platform::Ref<GamePlay> GamePlay::_instance;

namespace {

constexpr const char* kEngineSoundGroup = "All Audio Sources";

}  // namespace

GamePlay* GamePlay::Instance() { return _instance.Get(); }

void GamePlay::Awake() { _instance = this; }

void GamePlay::Start() {
  if (auto* vehicle = GetComponent<platform::VehicleController>()) vehicle->SetSemiAutomaticGear(true);
  SetEngineSoundVolume();
  for (const ObjectRef& view : {DriverCamera, TopCamera})
    if (auto* camera = view ? view->GetComponent<platform::Camera>() : nullptr)
      camera->farClipPlane = static_cast<float>(pref_keys::Read(Prefs(), pref_keys::kCameraFar));
  // Path-finding agents walk the city; elsewhere nothing needs to steer round the truck.
  if (auto* obstacle = GetComponent<platform::NavObstacle>()) {
    const GameManager* game = GameManager::Instance();
    obstacle->SetEnabled(game && game->IsCityMode);
  }
}

void GamePlay::Update() {
  auto* vehicle = GetComponent<platform::VehicleController>();
  // Stands aside unless this is the registered player truck, so another truck's component cannot
  // work its own parking brake from the HUD's state.
  if (!vehicle || this != Instance()) return;
  const PlayUI* hud = PlayUI::Instance();
  // Written on every update in both directions: the brake holds while the loading panel is visible
  // and is released on the first update after it hides, or when there is no HUD or panel.
  vehicle->SetParkingBrake(hud && hud->LoadingCargoPanel && hud->LoadingCargoPanel->ActiveInHierarchy());
}

// Routes the engine sources to the game sound mixer group, then leaves their parent hidden until
// StartEngine shows it. Without a SoundManager the sources keep their routing, but the parent is
// still hidden.
void GamePlay::SetEngineSoundVolume() {
  platform::SceneObject* group = Object().FindChild(kEngineSoundGroup);
  engineSoundGroup = group;
  if (!group) {
    Log(Object().Path() + " has no child \"" + kEngineSoundGroup + "\"");
    return;
  }
  totalChildsOfEngineSound = static_cast<int>(group->ChildCount());
  Log(std::to_string(totalChildsOfEngineSound));
  SoundManager* sound = SoundManager::Instance();
  for (auto* child : group->Children())
    if (auto* source = child->GetComponent<platform::AudioSource>(); source && sound)
      source->outputAudioMixerGroup = sound->gameSound;
  group->SetActive(false);
}

void GamePlay::StartEngine() {
  if (auto* vehicle = GetComponent<platform::VehicleController>()) vehicle->StartEngine();
  SetShown(engineSoundGroup, true);
  PlayUI* hud = PlayUI::Instance();
  if (hud) SetShown(hud->PlayPanel, true);
  // OnTriggerStay opens a gate only while this is set.
  IsEngineOn = true;
  SetShown(Lights, true);
  if (!IsCameraSet)
    if (auto* chase = DriveCamera.Get()) chase->SetTarget(&Object());

  const GameManager* game = GameManager::Instance();
  // By this point the engine, lights and driving panel are already on, so a missing selection
  // skips only the cargo or coupling step.
  if (!game || !game->SelectedTruck) {
    Log("StartEngine: no truck selected");
    return;
  }
  // Ids 1 and 2 carry their own load and choose cargo at once. From Id 3 on the truck pulls a
  // trailer, so the HUD's AttachTruck routine runs instead.
  if (game->SelectedTruck->Id < 3) {
    if (auto* level = LevelManager::Instance()) level->ShowCargoSelectionPanel();
  } else if (hud) {
    hud->StartRoutine(hud->AttachTruck());
  }
}

// Saves the current chase distance and height before replacing them, since SetMainCamera has no
// other source for them. A second call before SetMainCamera would overwrite the saved pair with
// the view then in force.
void GamePlay::SetBodyCamera() {
  if (auto* chase = DriveCamera.Get()) {
    CurrentTpsDistance = chase->Distance();
    CurrentTpsHeight = chase->Height();
    chase->SetDistance(BodyCameraTpsDistance);
    chase->SetHeight(BodyCameraTpsHeight);
  }
  if (auto* hud = PlayUI::Instance()) hud->SetCameraValues();
}

// Expects an earlier SetBodyCamera: the saved distance and height start at 0 and are filled in
// only there.
void GamePlay::SetMainCamera() {
  if (auto* chase = DriveCamera.Get()) {
    chase->SetDistance(CurrentTpsDistance);
    chase->SetHeight(CurrentTpsHeight);
  }
}
