// The camera-view button (main, top, driver, body, main) and the headlights button.
#include "gameplay/game_play.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "sound/sound_manager.h"

// The four view flags act as the state, and each press moves one step on. Without a truck the
// flags still advance, and the empty references stand in for its cameras.
void PlayUI::ChangeCamera() {
  GamePlay* truck = GamePlay::Instance();
  const ObjectRef top = truck ? truck->TopCamera : ObjectRef{};
  const ObjectRef driver = truck ? truck->DriverCamera : ObjectRef{};
  if (IsMainCameraOn) {
    IsMainCameraOn = false;
    SetShown(DriveMainCamera, false);
    IsTopCameraOn = true;
    SetShown(top, true);
  } else if (IsTopCameraOn) {
    IsTopCameraOn = false;
    SetShown(top, false);
    SetShown(driver, true);
    IsDriverCameraOn = true;
  } else if (IsDriverCameraOn) {
    IsDriverCameraOn = false;
    SetShown(driver, false);
    // The body view has no camera object of its own: it reuses DriveMainCamera, which the truck
    // then switches between body and main placement.
    SetShown(DriveMainCamera, true);
    if (truck) truck->SetBodyCamera();
    IsBodyCameraOn = true;
  } else if (IsBodyCameraOn) {
    IsMainCameraOn = true;
    IsBodyCameraOn = false;
    SetShown(DriveMainCamera, true);
    if (truck) truck->SetMainCamera();
  }
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

// Sets all the flags outright instead of stepping, so the next ChangeCamera press leads to the
// main view.
void PlayUI::SetCameraValues() {
  IsMainCameraOn = false;
  IsTopCameraOn = false;
  IsDriverCameraOn = false;
  IsBodyCameraOn = true;
  if (auto* truck = GamePlay::Instance()) {
    SetShown(truck->TopCamera, false);
    SetShown(truck->DriverCamera, false);
  }
  SetShown(DriveMainCamera, true);
}

void PlayUI::OnHeadlightsButtonClick() {
  IsHeadlightsOn = !IsHeadlightsOn;
  if (auto* truck = GamePlay::Instance()) SetShown(truck->Headlights, IsHeadlightsOn);
  // The two HUD objects show the opposite of the state: with the lights on, HeadlightsOff is
  // visible.
  SetShown(HeadlightsOn, !IsHeadlightsOn);
  SetShown(HeadlightsOff, IsHeadlightsOn);
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}
