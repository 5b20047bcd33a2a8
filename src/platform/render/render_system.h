#pragma once
// RenderSystem: the window and everything drawn in it. In the engine's render phase it draws
// the render-texture cameras, then the screen's camera into an offscreen view sized by the
// quality level (scaled, multisampled), copies that onto the window, draws the UI over it at
// full size and swaps. In the input phase it pumps the window's events into Input.
//
// While the window is minimised the frame waits in the event pump, so the game stands still
// instead of running unseen.
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/render/base/builtin_textures.h"
#include "platform/render/base/image.h"
#include "platform/render/base/texture_cache.h"
#include "platform/render/present_pass.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window.h"
#include "platform/ui/sdl_input.h"
#include "platform/ui/ui_renderer.h"

namespace platform {

class Input;

class RenderSystem : public EngineSystem {
 public:
  // Opens the window; throws std::runtime_error with the reason when it cannot.
  RenderSystem(Engine& engine, const WindowOptions& options);
  ~RenderSystem() override;

  void Render(Engine& engine) override;

  // Draws the current state into the back buffer (without showing it) and reads it back.
  Image Capture(Engine& engine);
  bool SaveScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error);

  Window& GetWindow() { return window_; }
  // The frame rate the F3 display shows: frames per second over the last half second or so.
  float MeasuredFrameRate() const { return measured_fps_; }
  // Where Print Screen puts its pictures: <data dir>/screenshots.
  std::filesystem::path ScreenshotFolder(const Engine& engine) const;
  // Counters of the last frame drawn (shadow pass, all cameras, UI).
  const gfx::RenderStats& LastStats() const { return stats_; }
  int LastUiDrawCalls() const { return ui_->LastDrawCalls(); }
  std::int64_t FramesDrawn() const { return frames_; }

 private:
  void PumpEvents(Engine& engine, platform::Input& input);
  void HandleWindowEvent(Engine& engine, platform::Input& input, const union SDL_Event& event);
  void DrawFrame(Engine& engine);
  void FollowScreenSettings(Engine& engine);
  void TakeRequestedScreenshot(Engine& engine);
  void MeasureFrameRate();
  std::vector<std::string> OverlayLines() const;
  void Pace(int max_fps);

  WindowOptions options_;
  // Up before any worker starts: without a session bus, SDL's D-Bus setup forks, and a fork
  // while another thread allocates can hang the child (it did under the address sanitizer).
  Window::SdlVideo video_;
  std::future<UiFont> font_;  // rasterised on a worker while the window opens
  gfx::BuiltinTextures builtins_;  // painted on workers meanwhile
  Window window_;  // owns the GL context: declared before every GL resource, destroyed after
  gfx::TextureCache textures_;
  gfx::SceneRenderer scene_;
  std::unique_ptr<UiRenderer> ui_;
  SdlInputSource input_source_;
  gfx::RenderTarget view_;  // the 3D view at the quality's scale (multisampled or not)
  gfx::PresentPass present_;
  std::unordered_map<std::string, gfx::RenderTarget> render_textures_;
  std::vector<Camera*> last_texture_cameras_;  // compared only, never followed
  int texture_frames_skipped_ = 0;
  gfx::RenderStats stats_;
  std::int64_t frames_ = 0;
  bool screen_saver_disabled_ = false;
  GLint max_samples_ = 0;
  std::chrono::steady_clock::time_point last_swap_{};
  bool vsync_ = true;
  bool screenshot_requested_ = false;
  std::string notice_;  // said over the picture for a while (where a screenshot went)
  std::chrono::steady_clock::time_point notice_until_{};
  std::vector<std::chrono::steady_clock::time_point> frame_times_;
  std::chrono::steady_clock::time_point fps_updated_{};
  float measured_fps_ = 0.0f;
  bool show_frame_rate_ = false;
};

}  // namespace platform
