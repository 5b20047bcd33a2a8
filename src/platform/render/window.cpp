/*
 * Opens the game window and its OpenGL context through SDL and wraps the later calls on them. The
 * video_ member brings SDL's subsystems up before the constructor body runs and takes them down
 * after the destructor body has destroyed the window. The constructor checks the driver, sets the
 * context attributes, creates window and context, and applies icon and fullscreen last. A failure
 * on the way to a context throws, while a bad icon is only kept as text for IconProblem().
 */
#include "platform/render/window.h"

#include <algorithm>
#include <stdexcept>

#include <SDL.h>
#include <stb_image.h>

#include "platform/render/base/gl.h"

namespace platform {
namespace {

// Sets the window's icon from a PNG; returns what went wrong, or an empty text.
std::string SetIcon(SDL_Window* window, const std::filesystem::path& file) {
  int width = 0, height = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, which the surface's 32 bits and width * 4 pitch
  // rely on.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) return "window icon " + file.string() + ": not a readable image";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  std::string problem;
  if (surface) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  } else {
    problem = "window icon " + file.string() + ": " + SDL_GetError();
  }
  // The surface only borrows the pixels, so they are released after it, on both paths.
  stbi_image_free(pixels);
  return problem;
}

}  // namespace

Window::SdlVideo::SdlVideo() {
  // Touches arrive as touch events only; the mouse is turned into a pointer separately.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError() +
                             " (no display? set SDL_VIDEODRIVER=offscreen or run under xvfb-run)");
}

// The flags match those of the constructor, since SDL counts the starts and stops of each
// subsystem.
Window::SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR); }

Window::Window(const WindowOptions& config) {
  // Without a display SDL falls back to drawing where nobody sees it: fine for a hidden window
  // or when asked for, not for the player's.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // Lets a hidden driver through when the variable names the very one in use: asking for offscreen
  // allows offscreen, but not dummy.
  if (!config.hidden && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
    throw std::runtime_error(
        "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set): start the game from a "
        "desktop session, run it with --headless, or set SDL_VIDEODRIVER=offscreen to draw into an invisible window");
  // The attributes act on windows and contexts created after them, so they come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the 3D view draws straight into the window when unscaled
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                             config.height, flags);
  if (!window_) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // Copied before the window is destroyed, as that call may replace SDL's error text. The
    // destructor does not run when its constructor throws, so the window is released here.
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("cannot create an OpenGL 3.3 core context: " + reason);
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  // Smaller than this and the UI's text is unreadable anyway.
  SDL_SetWindowMinimumSize(window_, std::min(config.width, 160), std::min(config.height, 120));
  if (!config.icon.empty()) icon_problem_ = SetIcon(window_, config.icon);
  if (config.fullscreen) SetFullscreen(true);
}

Window::~Window() {
  // The context goes before the window it was made for.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

Vec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

bool Window::Minimised() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  // fullscreen_ changes only when SDL reports success, so Fullscreen() keeps the last mode that
  // was accepted.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = fullscreen;
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::Swap() { SDL_GL_SwapWindow(window_); }

std::string Window::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace platform
