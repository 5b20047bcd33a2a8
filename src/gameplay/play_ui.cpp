// PlayUI's instance, the next-level flag, the creation step and the layout of the controls by
// the player's settings.
#include "gameplay/play_ui.h"

#include <memory>

#include "core/game_manager.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/scene_lookup.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/engine_system.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "platform/ui/widgets.h"
#include "platform/vehicle/vehicle_system.h"
#include "sound/sound_manager.h"

platform::Ref<PlayUI> PlayUI::_instance;

namespace {

constexpr float kBackgroundLoopVolume = 0.1f;

// Holds the next-level flag inside the engine; takes no part in the frame.
class LevelHandOver final : public platform::EngineSystem {
 public:
  bool next_level_button_click = false;
};

// The control takes the template's anchors, pivot and then its place on the screen.
void CopyPlacement(const platform::UiRect* from, platform::UiRect* to) {
  if (!from || !to) return;
  to->anchorMin = from->anchorMin;
  to->anchorMax = from->anchorMax;
  to->pivot = from->pivot;
  // The world position of a rect is its pivot point: move the control's pivot onto the
  // template's with the anchors it has now.
  const platform::Vec2 delta = from->CanvasBox().min + from->CanvasBox().Size() * from->pivot -
                               (to->CanvasBox().min + to->CanvasBox().Size() * to->pivot);
  to->anchoredPosition += delta;
}

platform::UiRect* RectOf(const platform::Ref<platform::SceneObject>& object) {
  return object ? object->GetComponent<platform::UiRect>() : nullptr;
}

}  // namespace

PlayUI* PlayUI::Instance() { return _instance.Get(); }

bool PlayUI::IsNextLevelButtonClick() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return false;
  auto* flags = engine->GetSystem<LevelHandOver>();
  return flags && flags->next_level_button_click;
}

void PlayUI::SetIsNextLevelButtonClick(bool value) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  auto* flags = engine->GetSystem<LevelHandOver>();
  if (!flags) flags = &engine->AddSystem(std::make_unique<LevelHandOver>());
  flags->next_level_button_click = value;
}

void PlayUI::Awake() {
  Time().SetTimeScale(1.0f);
  _instance = this;
  if (auto* sound = SoundManager::Instance()) {
    if (auto* loop = sound->backgroundLoop.Get()) loop->volume = kBackgroundLoopVolume;
    sound->StopReverseBeep();
  }
  ApplySettings();
}

void PlayUI::OnDestroy() {
  if (_instance.Get() == this) _instance = nullptr;
}

void PlayUI::ApplySettings() {
  GameManager* game = GameManager::Instance();
  if (!game) {
    Log("PlayUI: no GameManager; the HUD keeps the scene's layout");
    return;
  }
  const int type = game->GetControlType();
  const int side = game->GetControlSide();
  // The menu has set the vehicle's control mode from the same setting; a level started on its
  // own (a look-book, a script) gets it here, so the controls shown match the layout.
  constexpr platform::ControlMode kModes[] = {platform::ControlMode::TouchButtons,
                                              platform::ControlMode::SteeringWheel, platform::ControlMode::Tilt};
  if (type >= 0 && type < 3) platform::InstallVehicles(GetEngine()).SetMode(kModes[type]);
  auto copy = [](const RectRef& from, const RectRef& to) { CopyPlacement(from.Get(), to.Get()); };
  if (side == 1) {
    switch (type) {
      case 0:
        copy(GasPositionInRightControl, Gas);
        copy(BrakePositionInRightControl, Brake);
        copy(RightButtonPositionInRightControl, RightButton);
        copy(LeftButtonPositionInRightControl, LeftButton);
        CopyPlacement(GearPositionInRightControl.Get(), RectOf(Gear));
        break;
      case 1:
        Log("RightControl");
        copy(GasPositionInRightControl, Gas);
        copy(BrakePositionInRightControl, Brake);
        CopyPlacement(GearPositionInRightControl.Get(), RectOf(Gear));
        copy(SteeringPositionInRightControl, Steering);
        break;
      case 2:
        copy(GasPositionInRightControl, Gas);
        copy(BrakePositionInTiltRightControl, Brake);
        CopyPlacement(GearPositionInRightControl.Get(), RectOf(Gear));
        break;
      default: break;
    }
  } else if (side == 0 && type == 2) {
    copy(BrakePositionInTiltLeftControl, Brake);
  }

  if (auto* level = LevelManager::Instance()) SetShown(level->CityTraffic, game->GetTrafficStatus() == 1);
  if (ActiveMode(*game) == LevelMode::Parking) return;
  const bool minimap = game->GetMiniMapStatus() == 1;
  SetShown(MinimapBG, minimap);
  SetShown(MinimapObj, minimap);
}
