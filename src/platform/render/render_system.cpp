/*
 * Runs the window through each frame: events go into Input, changed screen settings are applied to
 * the window, then the scene and the UI are drawn, shown and paced. ScreenSettings is the meeting
 * point: keys and other code write wishes into it, and FollowScreenSettings() carries them out at
 * the start of the next Render(). DrawFrame() builds the picture without showing it, so Render()
 * and Capture() share it. Within it the UI is laid out before the 3D view is drawn, because opaque
 * panels decide which pixels, or whether the whole view, can be skipped.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/quality.h"
#include "platform/render/screenshot.h"
#include "platform/ui/input_system.h"

namespace platform {
namespace {

// The view pixels wholly under the UI's opaque rectangles, kept two pixels clear of their edges
// so that scaling the view up never blends in an unshaded pixel.
std::vector<gfx::PixelRect> CoveredViewPixels(const std::vector<UiRenderer::ScreenRect>& cover, int width, int height,
                                              int view_width, int view_height) {
  // Rounds inwards: the low edge up, the high edge down, then two pixels off each. With a 1280x720
  // window and a 640x360 view, a rectangle from (100,100) to (500,300) becomes x 52 to 248 and,
  // with y flipped, 212 to 308.
  std::vector<gfx::PixelRect> out;
  const float sx = static_cast<float>(view_width) / static_cast<float>(width);
  const float sy = static_cast<float>(view_height) / static_cast<float>(height);
  for (const auto& r : cover) {
    const int x0 = static_cast<int>(std::ceil(r.min.x * sx)) + 2;
    const int x1 = static_cast<int>(std::floor(r.max.x * sx)) - 2;
    // Bottom left origin in the view.
    const int y0 = static_cast<int>(std::ceil((static_cast<float>(height) - r.max.y) * sy)) + 2;
    const int y1 = static_cast<int>(std::floor((static_cast<float>(height) - r.min.y) * sy)) - 2;
    // Slivers under 8 view pixels in either direction are dropped, which also discards rectangles
    // that the inset turned inside out.
    if (x1 - x0 >= 8 && y1 - y0 >= 8) out.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  return out;
}

}  // namespace

// Members are built in the order the class declares them, not in the order of this list. The font
// worker therefore starts before the window opens, and font_.get() later waits for it and rethrows
// whatever it threw. The result can be fetched from the future only once.
RenderSystem::RenderSystem(Engine& engine, const WindowOptions& options)
    : options_(options),
      font_(std::async(std::launch::async, [] { return UiFont::Make(Font(kDefaultFontFile)); })),
      window_(options),
      textures_(&Images(engine), engine.Log(), &builtins_),
      scene_(textures_),
      ui_(std::make_unique<UiRenderer>(textures_, font_.get())),
      input_source_(engine.Log(), options.gamepad_mappings),
      vsync_(options.vsync) {
  engine.Log().Write("renderer: " + std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " on " +
                     window_.VideoDriver() + ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  if (!window_.IconProblem().empty()) engine.Log().Error(window_.IconProblem());
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples_);
  // The callback holds this object and the engine by reference, so both must outlive its calls.
  InputOf(engine).SetEventPump([this, &engine](platform::Input& input) { PumpEvents(engine, input); });
  ScreenSettings& screen = engine.Screen();
  // Takes the state the window really got; otherwise the first FollowScreenSettings() would see a
  // difference and switch the mode.
  screen.fullscreen = window_.Fullscreen();
  screen.vsync = options.vsync;
  screen.max_fps = options.max_fps;
}

RenderSystem::~RenderSystem() {
  if (screen_saver_disabled_) SDL_EnableScreenSaver();
}

// Every event also goes on to Translate(), including those acted on here. F11 only changes the
// setting; the window itself switches in the next FollowScreenSettings(). Key repeats are ignored,
// or holding F11 would flip the mode again and again.
void RenderSystem::HandleWindowEvent(Engine& engine, platform::Input& input, const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    engine.RequestQuit();
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    input.PushReleaseAll();  // keys released elsewhere must not stay held here
  } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
    engine.Screen().fullscreen = !window_.Fullscreen();
  }
  const Vec2 size = window_.Size();
  input_source_.Translate(e, input, size.x, size.y);
}

void RenderSystem::PumpEvents(Engine& engine, platform::Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleWindowEvent(engine, input, e);
  // Blocks the whole frame while minimised. The 100 ms timeout bounds how long a stop request from
  // outside can go unnoticed, as it arrives without an SDL event.
  while (window_.Minimised() && !engine.QuitRequested() && !(options_.stop_requested && options_.stop_requested())) {
    if (SDL_WaitEventTimeout(&e, 100)) HandleWindowEvent(engine, input, e);
  }
  // Comes after the events, so that a resize handled above is already in the size given to Input.
  input_source_.Poll(input);
  input.SetScreenSize(window_.Size());
}

void RenderSystem::DrawFrame(Engine& engine) {
  scene_.ResetStats();
  const ScreenSettings& screen = engine.Screen();
  if (screen.never_sleep != screen_saver_disabled_) {
    screen.never_sleep ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    screen_saver_disabled_ = screen.never_sleep;
  }
  int width = 0, height = 0;
  window_.DrawableSize(width, height);
  // A window without pixels draws nothing, and stats_ keeps the counts of the last frame drawn.
  if (width <= 0 || height <= 0) return;
  const QualityProfile quality = QualityFor(screen.quality_level);
  const int samples = std::min(quality.msaa_samples, max_samples_);

  const std::vector<UiRenderer::ScreenRect> ui_cover = ui_->Layout(engine, width, height);
  Camera* camera = ActiveCamera(engine);
  // A full-screen opaque panel (loading, a pause screen) hides the whole 3D view.
  const bool hidden = std::any_of(ui_cover.begin(), ui_cover.end(), [&](const UiRenderer::ScreenRect& r) {
    return r.min.x <= 0.0f && r.min.y <= 0.0f && r.max.x >= static_cast<float>(width) && r.max.y >= static_cast<float>(height);
  });
  if (hidden) camera = nullptr;
  const std::vector<Camera*> texture_cameras = TextureCameras(engine);
  // Objects are gathered and shadows drawn once per frame, for one camera. When the screen has
  // none, or a panel hides it, the first texture camera stands in, with a square aspect.
  Camera* shadow_camera = camera ? camera : (texture_cameras.empty() ? nullptr : texture_cameras.front());
  scene_.Gather(engine, shadow_camera ? shadow_camera->Object().WorldPosition() : Vec3(0.0f));
  const float aspect = static_cast<float>(width) / height;
  if (shadow_camera) scene_.RenderShadows(*shadow_camera, camera ? aspect : 1.0f, quality);

  // Render textures first: the UI and materials may show them this frame.
  // A picture in a texture (the minimap) is redrawn every few frames on the cheaper levels; it is
  // drawn at once when the cameras change.
  const bool refresh = texture_cameras != last_texture_cameras_ || ++texture_frames_skipped_ >= quality.texture_camera_interval;
  // With an interval of 2 the counter goes to 1 and the frame is skipped, then to 2 and the
  // pictures are redrawn; with 1 that happens each frame. On skipped frames the textures
  // registered earlier stay in the cache, so the old picture remains visible.
  if (refresh) {
    texture_frames_skipped_ = 0;
    last_texture_cameras_ = texture_cameras;
    textures_.ClearRenderTextures();
  }
  for (Camera* c : refresh ? texture_cameras : std::vector<Camera*>{}) {
    // Creates the target the first time a name is seen; cameras with the same name share it.
    gfx::RenderTarget& target = render_textures_[c->targetTexture];
    const int tw = std::clamp(static_cast<int>(c->targetSize.x), 1, 4096);
    const int th = std::clamp(static_cast<int>(c->targetSize.y), 1, 4096);
    target.Ensure(tw, th, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    scene_.RenderView(*c, tw, th, quality);
    textures_.SetRenderTexture(c->targetTexture, target.ColorTexture());
  }

  if (camera) {
    // At a scale of 0.8 a 1280x720 window gets a 1024x576 view. The minimum of 1 keeps a tiny
    // window from asking for an empty texture.
    const int vw = std::max(1, static_cast<int>(std::lround(width * quality.resolution_scale)));
    const int vh = std::max(1, static_cast<int>(std::lround(height * quality.resolution_scale)));
    const std::vector<gfx::PixelRect> covered = CoveredViewPixels(ui_cover, width, height, vw, vh);
    if (vw == width && vh == height && samples == 0) {
      // Nothing to scale or resolve: draw straight into the window and spare a full-screen pass.
      view_.Release();
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      scene_.RenderView(*camera, width, height, quality, covered);
    } else {
      // Ensure() can leave framebuffer 0 bound, so the view is bound after it.
      view_.Ensure(vw, vh, samples);
      glBindFramebuffer(GL_FRAMEBUFFER, view_.Framebuffer());
      scene_.RenderView(*camera, vw, vh, quality, covered);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      present_.Draw(view_, width, height);
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ui_->Draw(engine, width, height);
  stats_ = scene_.Stats();
  stats_.draw_calls += ui_->LastDrawCalls() + (camera ? 1 : 0);
}

// Waits until one frame time after the previous wake: 60 fps gives 16666 microseconds. The start
// is then reset to the present, so a slow frame is not made up for by a burst of fast ones. Zero
// or less means no cap, but the time is still noted for when a cap is switched on.
void RenderSystem::Pace(int max_fps) {
  if (max_fps <= 0) {
    last_swap_ = std::chrono::steady_clock::now();
    return;
  }
  const auto frame = std::chrono::microseconds(1000000 / max_fps);
  const auto now = std::chrono::steady_clock::now();
  if (last_swap_.time_since_epoch().count() != 0 && now < last_swap_ + frame) std::this_thread::sleep_until(last_swap_ + frame);
  last_swap_ = std::chrono::steady_clock::now();
}

void RenderSystem::FollowScreenSettings(Engine& engine) {
  ScreenSettings& screen = engine.Screen();
  if (screen.fullscreen != window_.Fullscreen()) {
    window_.SetFullscreen(screen.fullscreen);
    // If the switch failed, the setting falls back to the real state; otherwise it would be tried
    // again every frame.
    screen.fullscreen = window_.Fullscreen();  // as it came out
  }
  if (screen.vsync != vsync_) {
    vsync_ = screen.vsync;
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
  }
  // Recorded only outside fullscreen, so the last windowed size survives it.
  if (!window_.Fullscreen()) {
    const Vec2 size = window_.Size();
    screen.windowed_width = static_cast<int>(size.x);
    screen.windowed_height = static_cast<int>(size.y);
  }
  const platform::Input& input = InputOf(engine).GetInput();
  if (input.GetKeyDown(Key::F3)) screen.show_frame_rate = !screen.show_frame_rate;
  if (input.GetKeyDown(Key::PrintScreen)) screenshot_requested_ = true;
}

std::filesystem::path RenderSystem::ScreenshotFolder(const Engine& engine) const {
  return engine.Options().data_dir / "screenshots";
}

void RenderSystem::TakeRequestedScreenshot(Engine& engine) {
  if (!screenshot_requested_) return;
  // Cleared before the attempt, so that a failure is reported once and not repeated every frame.
  screenshot_requested_ = false;
  namespace fs = std::filesystem;
  const fs::path folder = ScreenshotFolder(engine);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path file = folder / ("cargohaul-" + std::string(stamp) + ".png");
  // The stamp counts whole seconds; a second picture within the same one gets the ending -2, the
  // next -3.
  for (int n = 2; fs::exists(file, ec); ++n) file = folder / ("cargohaul-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  int width = 0, height = 0;
  window_.DrawableSize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  std::string error;
  if (ec || !WritePng(ReadFramebuffer(width, height), file, &error)) {
    notice_ = "Screenshot not saved: " + (ec ? folder.string() + ": " + ec.message() : error);
    engine.Log().Error(notice_);
  } else {
    notice_ = "Screenshot saved to " + file.string();
    engine.Log().Write(notice_);
  }
  notice_until_ = std::chrono::steady_clock::now() + std::chrono::seconds(4);
}

// Keeps the frame times of about the last second, but at least two, so very slow frames still give
// a rate. The figure changes at most twice a second to stay readable. Times mark the ends of
// intervals: 61 of them spanning one second make 60 fps.
void RenderSystem::MeasureFrameRate() {
  const auto now = std::chrono::steady_clock::now();
  frame_times_.push_back(now);
  while (frame_times_.size() > 2 && now - frame_times_.front() > std::chrono::seconds(1)) frame_times_.erase(frame_times_.begin());
  if (now - fps_updated_ < std::chrono::milliseconds(500) || frame_times_.size() < 2) return;
  fps_updated_ = now;
  const double span = std::chrono::duration<double>(frame_times_.back() - frame_times_.front()).count();
  measured_fps_ = span > 0 ? static_cast<float>((frame_times_.size() - 1) / span) : 0.0f;
}

std::vector<std::string> RenderSystem::OverlayLines() const {
  std::vector<std::string> lines;
  if (show_frame_rate_) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", measured_fps_, measured_fps_ > 0 ? 1000.0f / measured_fps_ : 0.0f);
    lines.emplace_back(text);
  }
  if (!notice_.empty() && std::chrono::steady_clock::now() < notice_until_) lines.push_back(notice_);
  return lines;
}

// The order matters: the screenshot reads the back buffer, whose content is undefined after
// Swap(), and has to come before the overlay is drawn. Pace() comes last, so it measures from swap
// to swap.
void RenderSystem::Render(Engine& engine) {
  FollowScreenSettings(engine);
  if (window_.Minimised()) return;
  MeasureFrameRate();
  DrawFrame(engine);
  TakeRequestedScreenshot(engine);  // the picture without the notes over it
  show_frame_rate_ = engine.Screen().show_frame_rate;
  int width = 0, height = 0;
  window_.DrawableSize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ui_->DrawOverlay(OverlayLines(), width, height, std::max(16.0f, height / 40.0f));
  window_.Swap();
  if (frames_ == 0) engine.Log().Write("renderer: first frame shown");
  ++frames_;
  Pace(engine.Screen().max_fps);
}

// Leaves out the swap, the pacing and the frame count, so a capture does not disturb the measured
// rate. Unlike a Print Screen picture it includes the overlay lines.
Image RenderSystem::Capture(Engine& engine) {
  DrawFrame(engine);
  int width = 0, height = 0;
  window_.DrawableSize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  show_frame_rate_ = engine.Screen().show_frame_rate;
  ui_->DrawOverlay(OverlayLines(), width, height, std::max(16.0f, height / 40.0f));
  glReadBuffer(GL_BACK);
  return ReadFramebuffer(width, height);
}

bool RenderSystem::SaveScreenshot(Engine& engine, const std::filesystem::path& file, std::string* error) {
  const Image image = Capture(engine);
  if (!image.Valid()) {
    if (error) *error = "the window has no pixels to capture (minimised?)";
    return false;
  }
  return WritePng(image, file, error);
}

}  // namespace platform
