/*
 * Turns a click on an indicator button into a new indicator state and matching glows. The state is
 * read from the vehicle first, so clicking the button whose state is already on switches it off,
 * and another button replaces it. Glows change inside the switch, and the vehicle receives the
 * result once at the end.
 */
#include "gameplay/indicator_button.h"

#include "gameplay/game_play.h"
#include "gameplay/play_ui.h"
#include "gameplay/scene_lookup.h"
#include "platform/engine/scene_object.h"
#include "platform/vehicle/vehicle_controller.h"
#include "sound/sound_manager.h"

namespace {

using platform::IndicatorState;

platform::VehicleController* PlayerVehicle() {
  GamePlay* truck = GamePlay::Instance();
  return truck ? truck->GetComponent<platform::VehicleController>() : nullptr;
}

}  // namespace

void IndicatorButton::OnPointerClick(const platform::PointerEvent&) {
  platform::VehicleController* vehicle = PlayerVehicle();
  PlayUI* hud = PlayUI::Instance();
  // Without a vehicle the state counts as Off, so a click still lights the glows.
  const IndicatorState before = vehicle ? vehicle->Indicator() : IndicatorState::Off;
  const auto glows = [hud](bool left, bool right) {
    if (!hud) return;
    SetShown(hud->LefttIndiGlow, left);
    SetShown(hud->RightIndiGlow, right);
  };
  // Off is the default result, so the branches for an already active button only put out their
  // glow.
  IndicatorState after = IndicatorState::Off;
  switch (kind) {
    case IndicatorKind::Left:
      if (before == IndicatorState::Left) {
        if (hud) SetShown(hud->LefttIndiGlow, false);
      } else {
        after = IndicatorState::Left;
        glows(true, false);
        SetShown(HazardGlow, false);
      }
      break;
    case IndicatorKind::Right:
      if (before == IndicatorState::Right) {
        if (hud) SetShown(hud->RightIndiGlow, false);
      } else {
        after = IndicatorState::Right;
        glows(false, true);
        SetShown(HazardGlow, false);
      }
      break;
    case IndicatorKind::Hazard: {
      // The hazard button uses its own child; HazardGlow serves the other two kinds.
      platform::SceneObject* own_glow = Object().FindChild("Glow");
      if (before == IndicatorState::All) {
        if (own_glow) own_glow->SetActive(false);
      } else {
        after = IndicatorState::All;
        glows(false, false);
        if (own_glow) own_glow->SetActive(true);
      }
      break;
    }
  }
  if (vehicle) vehicle->SetIndicator(after);
  if (kind != IndicatorKind::Hazard)
    if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}
