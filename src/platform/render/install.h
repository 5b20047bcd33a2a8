#pragma once
// How an app puts rendering and input into its engine. Both register the render component
// types (and the UI widgets) if nobody has yet, and add the image store and the input system.
//
//   platform::WindowOptions window;            // 1280x720, vsync, resizable, F11 fullscreen
//   platform::InstallWindowRenderer(engine, window);   // throws std::runtime_error
//   platform::InstallNullRenderer(engine);             // --headless: nothing is drawn
#include "platform/engine/engine_system.h"
#include "platform/render/window.h"

namespace platform {

class Engine;
class RenderSystem;

// The renderer of headless runs: draws nothing; screenshots report that there is no window.
class NullRenderSystem : public EngineSystem {};

// Registers the render components and UI widgets that are not registered yet.
void EnsureRenderComponentsRegistered(Engine& engine);

// Opens the window and adds the renderer. Throws std::runtime_error with the reason (no
// display, no OpenGL 3.3, no font) — the app should print it and stop.
RenderSystem& InstallWindowRenderer(Engine& engine, const WindowOptions& options = {});
NullRenderSystem& InstallNullRenderer(Engine& engine);

}  // namespace platform
