/*
 * Keeps the panel's widgets, the stored preferences and the engine's live screen settings in step.
 * Show copies values into the widgets at Start, the button and slider handlers carry changes the
 * other way, and Update follows the two settings that can change outside the panel. Those two,
 * fullscreen and the frame-rate display, are read from the live screen settings; the others come
 * from the preferences.
 */
#include "menu/desktop_settings_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/preference_keys.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "sound/sound_manager.h"

namespace {

constexpr int kFrameCaps[] = {0, 30, 60, 120};  // the order of FrameCapGlows

// Skips an unset reference, so a scene can leave out a tick or a glow.
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}

// Rounds to the nearest whole number, so 59.6 gives 60. A missing slider gives 0, which each
// caller then clamps into its own range.
int SliderInt(const platform::Ref<platform::UiSlider>& slider) {
  return slider ? static_cast<int>(std::lround(slider->Value())) : 0;
}

}  // namespace

void DesktopSettingsPanel::Start() { Show(); }

void DesktopSettingsPanel::Update() {
  const platform::ScreenSettings& screen = GetEngine().Screen();
  // A tick is switched only when it differs from the live setting, so an unchanged frame makes no
  // SetActive call.
  if (auto* tick = FullscreenTick.Get(); tick && tick->ActiveSelf() != screen.fullscreen) tick->SetActive(screen.fullscreen);
  if (auto* tick = FrameRateTick.Get(); tick && tick->ActiveSelf() != screen.show_frame_rate)
    tick->SetActive(screen.show_frame_rate);
}

void DesktopSettingsPanel::Show() {
  auto& prefs = Prefs();
  const platform::ScreenSettings& screen = GetEngine().Screen();
  SetActive(FullscreenTick, screen.fullscreen);
  SetActive(VSyncTick, pref_keys::Read(prefs, pref_keys::kVSync) != 0);
  SetActive(FrameRateTick, screen.show_frame_rate);
  const int cap = pref_keys::Read(prefs, pref_keys::kFrameCap);
  // Stops at the shorter of the two lists. A stored cap that is not in the table matches nothing,
  // so the glows visited are all turned off.
  for (std::size_t i = 0; i < FrameCapGlows.size() && i < std::size(kFrameCaps); ++i)
    SetActive(FrameCapGlows[i], kFrameCaps[i] == cap);
  // Set without notifying, so that filling the sliders does not run their change handlers and
  // write the preferences back.
  if (auto* s = MusicSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(pref_keys::Read(prefs, pref_keys::kMusicVolume)));
  if (auto* s = EffectsSlider.Get())
    s->SetValueWithoutNotify(static_cast<float>(pref_keys::Read(prefs, pref_keys::kEffectsVolume)));
  const int fov = pref_keys::Read(prefs, pref_keys::kChaseFieldOfView);
  if (auto* s = FieldOfViewSlider.Get()) s->SetValueWithoutNotify(static_cast<float>(fov));
  if (auto* t = FieldOfViewText.Get()) t->text = std::to_string(fov) + "°";
}

void DesktopSettingsPanel::Click() {
  if (auto* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
}

void DesktopSettingsPanel::SetFullscreen() {
  platform::ScreenSettings& screen = GetEngine().Screen();
  screen.fullscreen = !screen.fullscreen;  // the window and the saved game follow within the frame
  SetActive(FullscreenTick, screen.fullscreen);
  Click();
}

void DesktopSettingsPanel::SetVSync() {
  // Toggles the stored value, not the live one: 0 becomes 1 and any other value becomes 0. The
  // engine setting and the tick are then set from the same result.
  const bool on = pref_keys::Read(Prefs(), pref_keys::kVSync) == 0;
  pref_keys::Write(Prefs(), pref_keys::kVSync, on ? 1 : 0);
  Prefs().Save();
  GetEngine().Screen().vsync = on;
  SetActive(VSyncTick, on);
  Click();
}

void DesktopSettingsPanel::SetFrameRateDisplay() {
  platform::ScreenSettings& screen = GetEngine().Screen();
  screen.show_frame_rate = !screen.show_frame_rate;
  SetActive(FrameRateTick, screen.show_frame_rate);
  Click();
}

void DesktopSettingsPanel::SetFrameCap(int cap) {
  for (std::size_t i = 0; i < std::size(kFrameCaps); ++i) {
    // For a cap of 60 the match is at i = 2, which stores 60, lights the third glow and turns the
    // others off.
    if (kFrameCaps[i] != cap) continue;
    pref_keys::Write(Prefs(), pref_keys::kFrameCap, cap);
    Prefs().Save();
    GetEngine().Screen().max_fps = cap;
    for (std::size_t g = 0; g < FrameCapGlows.size(); ++g) SetActive(FrameCapGlows[g], g == i);
  }
  Click();
}

void DesktopSettingsPanel::OnMusicVolumeChange() {
  // Clamped after rounding, so the stored volume is a whole number from 0 to 100 whatever limits
  // the slider has.
  pref_keys::Write(Prefs(), pref_keys::kMusicVolume, std::clamp(SliderInt(MusicSlider), 0, 100));
}

void DesktopSettingsPanel::OnEffectsVolumeChange() {
  pref_keys::Write(Prefs(), pref_keys::kEffectsVolume, std::clamp(SliderInt(EffectsSlider), 0, 100));
}

void DesktopSettingsPanel::OnFieldOfViewChange() {
  // A slider at 104.6 rounds to 105 and is held to 100; the label shows the held value, not the
  // raw one.
  const int fov = std::clamp(SliderInt(FieldOfViewSlider), 40, 100);
  pref_keys::Write(Prefs(), pref_keys::kChaseFieldOfView, fov);
  if (auto* t = FieldOfViewText.Get()) t->text = std::to_string(fov) + "°";
}

void RegisterDesktopSettingsPanel(platform::ComponentRegistry& registry) {
  // The slider handlers are registered without an argument because they read their slider
  // themselves; SetFrameCap needs the cap passed in.
  registry.Register<DesktopSettingsPanel>("DesktopSettingsPanel")
      .Field("FullscreenTick", &DesktopSettingsPanel::FullscreenTick)
      .Field("VSyncTick", &DesktopSettingsPanel::VSyncTick)
      .Field("FrameRateTick", &DesktopSettingsPanel::FrameRateTick)
      .Field("FrameCapGlows", &DesktopSettingsPanel::FrameCapGlows)
      .Field("MusicSlider", &DesktopSettingsPanel::MusicSlider)
      .Field("EffectsSlider", &DesktopSettingsPanel::EffectsSlider)
      .Field("FieldOfViewSlider", &DesktopSettingsPanel::FieldOfViewSlider)
      .Field("FieldOfViewText", &DesktopSettingsPanel::FieldOfViewText)
      .Method("SetFullscreen", &DesktopSettingsPanel::SetFullscreen)
      .Method("SetVSync", &DesktopSettingsPanel::SetVSync)
      .Method("SetFrameRateDisplay", &DesktopSettingsPanel::SetFrameRateDisplay)
      .Method("SetFrameCap", &DesktopSettingsPanel::SetFrameCap)
      .Method("OnMusicVolumeChange", &DesktopSettingsPanel::OnMusicVolumeChange)
      .Method("OnEffectsVolumeChange", &DesktopSettingsPanel::OnEffectsVolumeChange)
      .Method("OnFieldOfViewChange", &DesktopSettingsPanel::OnFieldOfViewChange);
}
