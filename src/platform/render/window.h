#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context. Resizable; F11 toggles
// borderless fullscreen. Construction fails loudly (std::runtime_error with SDL's reason) when
// there is no display or no GL 3.3.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/math.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct WindowOptions {
  std::string title = "Cargo Haul";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // for tests and captures that need no visible window
  std::filesystem::path icon;  // a PNG for the title bar and task switcher; empty: none
  std::filesystem::path gamepad_mappings;  // the player's gamecontrollerdb.txt, read when present
  int max_fps = 60;     // frame cap when the display does not pace swaps (Xvfb); 0: none
  // While minimised the game waits for the window to come back; this lets a stop request
  // (a signal the app caught) end the wait.
  std::function<bool()> stop_requested;
};

class Window {
 public:
  explicit Window(const WindowOptions& config);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Size in window coordinates (what mouse and touch events use).
  Vec2 Size() const;
  // Size of the framebuffer in pixels (differs on high-density displays).
  void DrawableSize(int& width, int& height) const;
  bool Minimised() const;
  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  void SetSize(int width, int height);
  void Swap();
  // The driver the window runs on ("x11", "wayland", "offscreen").
  std::string VideoDriver() const;
  // Why the icon of the options could not be shown; empty when it was (or none was asked).
  const std::string& IconProblem() const { return icon_problem_; }
  SDL_Window* Handle() const { return window_; }

  // SDL's video (and gamepad) subsystems, up for as long as this lives; counted, so several
  // may overlap.
  struct SdlVideo {
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
  };

 private:
  SdlVideo video_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  std::string icon_problem_;
};

}  // namespace platform
