#pragma once
// The desktop settings the saved game keeps (src/core/preference_keys.h): fullscreen and the
// window's size, vsync, the frame cap, the F3 frame-rate display, the music and effects
// volumes. They are read into the window's options before it opens, and DesktopSettingsSync
// keeps store, window and audio in step while the game runs (F11 and F3 are remembered).
#include "platform/engine/engine_system.h"
#include "platform/render/window.h"

namespace platform {
class PreferenceStore;
}

// The stored window settings over the options; a size or fullscreen given on the command line wins.
void ReadWindowSettings(const platform::PreferenceStore& prefs, platform::WindowOptions& window, bool size_given,
                        bool fullscreen_given);

class DesktopSettingsSync : public platform::EngineSystem {
 public:
  // window: whether the run has a desktop window whose state is the player's to keep.
  explicit DesktopSettingsSync(bool window) : window_(window) {}
  void Audio(platform::Engine& engine) override;
  void Render(platform::Engine& engine) override;

 private:
  bool window_;
  bool seen_ = false;
  bool fullscreen_ = false;
  bool show_frame_rate_ = false;
};
