/*
 * Builds a playable engine in separate steps: one function fills the component registry, one
 * installs the systems, and one adds commands to a script runner. Installation runs from settings
 * to URL opener, then renderer, then the remaining systems, so a bad setting stops it before any
 * system has been added. The options choose between real and inert parts, such as a window or a
 * null renderer, while the rest of the wiring stays the same.
 */
#include "game/game_setup.h"

#include <stdexcept>

#include "autoplay/autoplay_commands.h"
#include "game/desktop_settings.h"
#include "game/register_game.h"
#include "platform/engine/run_log.h"
#include "platform/ads/ads_sdk.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/engine/enable_actions.h"
#include "platform/engine/engine.h"
#include "platform/nav/navigation_system.h"
#include "platform/os/os_services.h"
#include "platform/physics/physics_world.h"
#include "platform/render/install.h"
#include "platform/render/script_commands.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/trigger2d.h"
#include "platform/vehicle/vehicle_system.h"
#include "platform/walker/walker_system.h"
#include "rigs/register_rigs.h"

// Platform types go in first, then the game's own, then the rig prefabs, which take the whole
// engine and not just its registry.
void RegisterAllComponents(platform::Engine& engine) {
  auto& registry = engine.Registry();
  platform::EnsureRenderComponentsRegistered(engine);  // render components and UI widgets
  platform::RegisterEngineComponents(registry);
  platform::RegisterTrigger2DComponents(registry);
  platform::RegisterAudioComponents(registry);
  platform::RegisterPhysicsComponents(registry);
  platform::RegisterVehicleComponents(registry);
  platform::RegisterNavComponents(registry);
  platform::RegisterWalkerComponents(registry);
  platform::RegisterAnimationComponents(registry);
  RegisterGameComponents(registry);
  rigs::RegisterRigPrefabs(engine);
}

void InstallGame(platform::Engine& engine, const GameSetupOptions& options) {
  platform::BuildSettings settings = platform::BuildSettings::Load(
      options.settings_file.empty() ? engine.Options().content_dir / "settings.json" : options.settings_file);
  // Overrides may only replace keys the loaded file already has, so a mistyped name on the command
  // line throws instead of being ignored. When a key is given twice, the later value is set last
  // and wins.
  for (const auto& [key, value] : options.setting_overrides) {
    if (!settings.Has(key)) throw std::runtime_error("unknown build setting " + key);
    settings.Set(key, value);
  }
  std::unique_ptr<platform::UrlOpener> opener;
  if (options.open_urls) opener = std::make_unique<platform::DesktopUrlOpener>(engine.Log());
  else opener = std::make_unique<platform::RecordingUrlOpener>(engine.Log());
  // Settings and opener are moved away here; neither local may be used below this call.
  platform::OsServices::Install(engine, std::move(settings), std::move(opener));

  if (options.window) {
    // A copy, so the defaults and saved values filled in below do not alter the caller's options.
    platform::WindowOptions window = options.window_options;
    const auto icon = engine.Options().content_dir / "icons" / "cargohaul-128.png";
    // An icon the caller chose is kept; the default is taken only when its file exists.
    if (window.icon.empty() && std::filesystem::exists(icon)) window.icon = icon;
    if (window.gamepad_mappings.empty()) window.gamepad_mappings = platform::DefaultConfigDir() / "gamecontrollerdb.txt";
    // Must come before the renderer is installed, because the window is created from these
    // options.
    if (options.saved_window_settings)
      ReadWindowSettings(engine.Prefs(), window, options.window_size_given, options.fullscreen_given);
    platform::InstallWindowRenderer(engine, window);
  }
  else platform::InstallNullRenderer(engine);
  platform::InstallAudio(engine, options.audio);
  platform::InstallAds(engine, options.ads);
  platform::InstallVehicles(engine);  // and physics
  platform::InstallNavigation(engine);
  platform::InstallWalkers(engine);
  platform::HttpClient::Install(engine, options.http);
  // After the renderer, so that it sees what F11 and F3 did this frame.
  engine.AddSystem(std::make_unique<DesktopSettingsSync>(options.window && options.saved_window_settings));
  // Fixed order for the systems that would otherwise appear on first use.
  platform::Tweens(engine);
  platform::Triggers2D(engine);
}

void AddGameScriptCommands(platform::ScriptRunner& runner) {
  platform::AddInputScriptCommands(runner);
  platform::AddScreenshotScriptCommand(runner);
  AddAutoplayScriptCommands(runner);
}
