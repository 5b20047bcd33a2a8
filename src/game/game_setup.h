#pragma once
// Puts the whole game into an engine: every component type, and the platform systems (window
// or null renderer, input, audio, ads, physics and vehicles, navigation, OS services). The app
// and the end-to-end tests share this, so a test runs the same wiring as the player.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ads_sdk.h"
#include "platform/audio/audio_system.h"
#include "platform/net/http_client.h"
#include "platform/render/window.h"

namespace platform {
class Engine;
class ScriptRunner;
}  // namespace platform

struct GameSetupOptions {
  bool window = false;  // false: nothing is drawn (headless)
  platform::WindowOptions window_options;
  // The player's game: the window's size, fullscreen, vsync and frame cap come from the saved
  // game (desktop_settings.h), except a size or fullscreen the command line gave.
  bool saved_window_settings = false;
  bool window_size_given = false;
  bool fullscreen_given = false;
  platform::AudioOptions audio;
  platform::AdsOptions ads;
  platform::HttpOptions http;  // a test names its own server's certificate here
  // Web addresses are handed to the desktop only with a window; headless runs log them.
  bool open_urls = false;
  // Build settings: content/settings.json, then these overrides (--set key=value).
  std::filesystem::path settings_file;
  std::vector<std::pair<std::string, std::string>> setting_overrides;
};

// Registers every platform and game component type, and the rig prefabs. Once per engine.
void RegisterAllComponents(platform::Engine& engine);

// Adds the systems. Throws std::runtime_error with the reason when one cannot start (no
// display for a window, a faulty settings file).
void InstallGame(platform::Engine& engine, const GameSetupOptions& options);

// Script commands of the platform kinds (keys, pointer, screenshots) and the autoplay.
void AddGameScriptCommands(platform::ScriptRunner& runner);
