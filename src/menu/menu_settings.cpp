// The settings overlay: its pages, the option buttons (sound, control type and side, quality),
// the on/off switches (walk mode, traffic, minimap) and the view-distance slider. Every choice
// is stored at once; the control type and the quality also take effect at once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/game_manager.h"
#include "core/preference_keys.h"
#include "menu/main_menu.h"
#include "menu/menu_objects.h"
#include "menu/menu_platform.h"
#include "platform/engine/preference_store.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

using menu_objects::ChooseOne;
using menu_objects::Item;
using menu_objects::SetActive;

void MainMenu::OnSettingsClick() {
  SetActive(SettingsPanel, true);
  Click();
}

// Switches every page and its tab highlight off, then the pair at s on. An s outside the lists
// leaves no page showing, and a missing highlight is skipped because Item returns nullptr for it.
void MainMenu::OnSettingButtonsTypeClick(int s) {
  for (int i = 0; i < static_cast<int>(SettingTypes.size()); ++i) {
    SetActive(Item(SettingTypes, i), false);
    SetActive(Item(SettingsButtonGlow, i), false);
  }
  SetActive(Item(SettingTypes, s), true);
  SetActive(Item(SettingsButtonGlow, s), true);
  Click();
}

void MainMenu::SetSound(int s) {
  if (s == 0 || s == 1) {
    // The order of the objects is the meaning of the code: 0 lights the off glow, 1 the on glow.
    ChooseOne({&SoundOffGlow, &SoundOnGlow}, s);
    if (auto* sound = SoundManager::Instance()) sound->UpdateSoundStatus(s);
  }
  Click();
}

void MainMenu::SetControl(int c) {
  // The platform judges the code first, so a refused one changes neither the glow nor the stored
  // choice.
  if (menu_platform::ApplyControlMode(GetEngine(), c)) {
    ChooseOne({&TouchControlGlow, &SteeringControlGlow, &TiltControlGlow}, c);
    if (auto* game = GameManager::Instance()) game->UpdateControlType(c);
  }
  Click();
}

void MainMenu::SetControlSide(int s) {
  if (s == 0 || s == 1) {
    // Side 0 is left and 1 is right, by position in this list.
    ChooseOne({&LeftControlGlow, &RightControlGlow}, s);
    if (auto* game = GameManager::Instance()) game->UpdateControlSide(s);
  }
  Click();
}

void MainMenu::SetQuality(int q) {
  if (menu_platform::ApplyQualityLevel(GetEngine(), q)) {
    ChooseOne({&LowGlow, &MediumGlow, &HighGlow}, q);
    if (auto* game = GameManager::Instance()) game->UpdateGraphicsSettings(q);
  }
  Click();
}

// The member pointers name the getter and setter of one stored setting, so the three switches
// share this logic. A stored 0 shows the tick and writes 1; a stored 1 hides it and writes 0.
void MainMenu::FlipSwitch(int (GameManager::*read)(), void (GameManager::*write)(int), const ObjectRef& tick) {
  if (auto* game = GameManager::Instance()) {
    const int stored = (game->*read)();
    if (stored == 0) {
      SetActive(tick, true);
      (game->*write)(1);
    } else if (stored == 1) {
      SetActive(tick, false);
      (game->*write)(0);
    }
  }
  Click();
}

void MainMenu::SetFpControl() {
  FlipSwitch(&GameManager::GetFPControlStatus, &GameManager::UpdateFPControlStatus, FpTick);
}
void MainMenu::SetTraffic() { FlipSwitch(&GameManager::GetTrafficStatus, &GameManager::UpdateTrafficStatus, TrafficTick); }
void MainMenu::SetMiniMap() { FlipSwitch(&GameManager::GetMiniMapStatus, &GameManager::UpdateMiniMapStatus, MapTick); }

void MainMenu::OnCameraFarValueChange() {
  auto* slider = CameraFarSlider.Get();
  if (!slider) return;
  // Rounds down to whole metres, so 300.7 is stored and shown as 300. The work is done in double
  // because it holds every 32-bit integer exactly; as a float the upper bound would round up past
  // the largest one and the cast would overflow.
  const double value = std::floor(static_cast<double>(slider->Value()));
  // A slider's range is the designer's; keep a wild one inside what the store holds.
  const double bounded = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                    static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  pref_keys::Write(Prefs(), pref_keys::kCameraFar, static_cast<std::int32_t>(bounded));
  ShowCameraFar(static_cast<float>(bounded));
}
