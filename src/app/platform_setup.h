#pragma once
// Wires the platform kinds into an engine: component types, systems, script commands.
#include "app_options.h"

namespace platform {
class Engine;
class ScriptRunner;
}  // namespace platform

// Registers every component type (platform and game) with the engine's registry.
void RegisterAllComponents(platform::Engine& engine);
// Adds the platform systems; with a window unless options.headless.
// Returns false (after printing why) when a required system cannot start.
bool InstallPlatform(platform::Engine& engine, const AppOptions& options);
// Script commands that platform kinds add (keys, screenshots, ...).
void AddPlatformScriptCommands(platform::Engine& engine, platform::ScriptRunner& runner);
// After the last frame: the --screenshot of the real framebuffer, if a renderer draws one.
bool WriteScreenshot(platform::Engine& engine, const std::string& file);
