/*
 * Connects the engine to its component types, renderer, script commands and screenshot output.
 * Failures of the renderer or the screenshot are printed to stderr and come back as false, so the
 * caller decides whether to go on.
 */
#include "platform_setup.h"

#include <iostream>

#include "game/register_game.h"
#include "platform/engine/engine.h"
#include "platform/render/install.h"
#include "platform/render/render_components.h"
#include "platform/render/screenshot.h"
#include "platform/render/script_commands.h"
#include "platform/script/script_runner.h"
#include "platform/ui/widgets.h"

// Must run before a scene is loaded, as GameRun::Start does, so that the components a scene names
// are known.
void RegisterAllComponents(platform::Engine& engine) {
  auto& registry = engine.Registry();
  platform::RegisterUiWidgets(registry);
  platform::RegisterRenderComponents(registry);
  RegisterGameComponents(registry);
}

bool InstallPlatform(platform::Engine& engine, const AppOptions& options) {
  try {
    // Renderer setup reports failure by exception, which is turned into the false result here.
    if (options.headless) platform::InstallNullRenderer(engine);
    else platform::InstallWindowRenderer(engine, platform::WindowOptions{});
  } catch (const std::exception& e) {
    std::cerr << "cargohaul: " << e.what() << "\n";
    return false;
  }
  return true;
}

void AddPlatformScriptCommands(platform::Engine& engine, platform::ScriptRunner& runner) {
  (void)engine;
  platform::AddInputScriptCommands(runner);
  platform::AddScreenshotScriptCommand(runner);
}

bool WriteScreenshot(platform::Engine& engine, const std::string& file) {
  std::string error;
  if (platform::SaveScreenshot(engine, file, &error)) return true;
  std::cerr << "cargohaul: cannot write the screenshot " << file << ": " << error << "\n";
  return false;
}
