#include "platform_setup.h"

#include <iostream>

#include "game/register_game.h"
#include "platform/engine/engine.h"
#include "platform/script/script_runner.h"
#include "platform/ui/widgets.h"

void RegisterAllComponents(platform::Engine& engine) {
  auto& registry = engine.Registry();
  platform::RegisterUiWidgets(registry);
  RegisterGameComponents(registry);
}

bool InstallPlatform(platform::Engine& engine, const AppOptions& options) {
  (void)engine;
  (void)options;
  return true;
}

void AddPlatformScriptCommands(platform::Engine& engine, platform::ScriptRunner& runner) {
  (void)engine;
  (void)runner;
}

bool WriteScreenshot(platform::Engine& engine, const std::string& file) {
  (void)engine;
  std::cerr << "cargohaul: no renderer in this build; cannot write " << file << "\n";
  return false;
}
