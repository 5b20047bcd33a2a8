#include "game/desktop_settings.h"

#include "core/preference_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kFrameCaps[] = {0, 30, 60, 120};

int ValidFrameCap(int cap) {
  for (int c : kFrameCaps)
    if (c == cap) return cap;
  return pref_keys::kFrameCap.absent;
}

}  // namespace

void ReadWindowSettings(const platform::PreferenceStore& prefs, platform::WindowOptions& window, bool size_given,
                        bool fullscreen_given) {
  if (!size_given) {
    // A size from another screen may not fit this one; the window manager shrinks what is too big.
    const int w = pref_keys::Read(prefs, pref_keys::kWindowWidth), h = pref_keys::Read(prefs, pref_keys::kWindowHeight);
    if (w >= 160 && h >= 120 && w <= 16384 && h <= 16384) {
      window.width = w;
      window.height = h;
    }
  }
  if (!fullscreen_given) window.fullscreen = pref_keys::Read(prefs, pref_keys::kFullscreen) == 1;
  window.vsync = pref_keys::Read(prefs, pref_keys::kVSync) != 0;
  window.max_fps = ValidFrameCap(pref_keys::Read(prefs, pref_keys::kFrameCap));
}

void DesktopSettingsSync::Audio(platform::Engine& engine) {
  if (auto* audio = engine.GetSystem<platform::AudioSystem>())
    audio->SetCategoryVolumes(pref_keys::Read(engine.Prefs(), pref_keys::kMusicVolume) / 100.0f,
                              pref_keys::Read(engine.Prefs(), pref_keys::kEffectsVolume) / 100.0f);
}

void DesktopSettingsSync::Render(platform::Engine& engine) {
  if (!window_) return;
  platform::PreferenceStore& prefs = engine.Prefs();
  platform::ScreenSettings& screen = engine.Screen();
  if (!seen_) {
    seen_ = true;
    screen.show_frame_rate = pref_keys::Read(prefs, pref_keys::kShowFrameRate) == 1;
    fullscreen_ = screen.fullscreen;
    show_frame_rate_ = screen.show_frame_rate;
  }
  // F11 and F3 change the screen; the player finds them as left at the next start.
  if (screen.fullscreen != fullscreen_ || screen.show_frame_rate != show_frame_rate_) {
    fullscreen_ = screen.fullscreen;
    show_frame_rate_ = screen.show_frame_rate;
    pref_keys::Write(prefs, pref_keys::kFullscreen, fullscreen_ ? 1 : 0);
    pref_keys::Write(prefs, pref_keys::kShowFrameRate, show_frame_rate_ ? 1 : 0);
    prefs.Save();
  }
  // The size is written as it changes and saved with the rest at exit.
  if (screen.windowed_width > 0 && screen.windowed_height > 0 &&
      (screen.windowed_width != pref_keys::Read(prefs, pref_keys::kWindowWidth) ||
       screen.windowed_height != pref_keys::Read(prefs, pref_keys::kWindowHeight))) {
    pref_keys::Write(prefs, pref_keys::kWindowWidth, screen.windowed_width);
    pref_keys::Write(prefs, pref_keys::kWindowHeight, screen.windowed_height);
  }
}
