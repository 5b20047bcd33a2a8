// cargohaul: the game's entry point. Parses the command line, builds the engine, starts the
// entry scene and runs the frame loop until the player quits, a script ends or a signal asks.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app_options.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "platform/ads/fill_policy.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/render/screenshot.h"
#include "platform/script/script_runner.h"

namespace {

// Set by SIGINT / SIGTERM; the loop then ends in order and saves.
volatile std::sig_atomic_t g_stop_signal = 0;
void OnStopSignal(int) { g_stop_signal = 1; }

constexpr platform::Micros kSimulatedFrame = 16667;  // 1/60 s
constexpr platform::Micros kLongestFrame = 100000;   // a longer hitch counts as this much

std::filesystem::path FindContentDir(const AppOptions& options) {
  if (!options.content_dir.empty()) return options.content_dir;
  if (const char* env = std::getenv("CARGOHAUL_CONTENT_DIR"); env && *env) return env;
  if (std::filesystem::exists("content/scenes")) return std::filesystem::absolute("content");
  return CARGOHAUL_SOURCE_CONTENT_DIR;
}

GameSetupOptions SetupFor(const AppOptions& options) {
  GameSetupOptions setup;
  setup.window = !options.headless;
  setup.window_options.fullscreen = options.fullscreen;
  setup.window_options.stop_requested = [] { return g_stop_signal != 0; };
  setup.open_urls = !options.headless && !options.script;
  setup.setting_overrides = options.settings;
  // The loopback output mixes on the simulated clock, so headless runs stay deterministic.
  if (options.headless) setup.audio.output = platform::AudioOutput::Loopback;
  if (options.ad_fill) setup.ads.fill = platform::ParseFillPolicy(*options.ad_fill);
  return setup;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (auto error = ParseAppOptions(argc, argv, options)) {
    std::cerr << "cargohaul: " << *error << "\n\n" << AppUsage();
    return 2;
  }
  if (options.help) {
    std::cout << AppUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "cargohaul " << CARGOHAUL_VERSION << "\n";
    return 0;
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  platform::EngineOptions engine_options;
  engine_options.content_dir = FindContentDir(options);
  engine_options.data_dir = options.data_dir.empty() ? platform::DefaultDataDir() : options.data_dir;
  engine_options.echo_log = options.verbose;
  platform::Engine engine(engine_options);
  if (options.log_file) engine.Log().SetFile(*options.log_file);

  try {
    RegisterAllComponents(engine);
    InstallGame(engine, SetupFor(options));
    if (options.level) {
      auto choice = ParseLevelChoice(*options.level);
      if (!choice) {
        std::cerr << "cargohaul: --level needs MODE:N, a mode of Hill, Offroad, City or Parking and N from 1 to 15\n";
        return 2;
      }
      choice->truck = options.truck;
      choice->trailer = options.trailer;
      choice->on_foot = options.on_foot;
      OpenLevel(engine, *choice);
    } else {
      engine.LoadSceneNow(options.scene);
    }
  } catch (const std::exception& e) {
    std::cerr << "cargohaul: " << e.what() << "\n";
    return 1;
  }

  // Scripts and headless runs use the simulated clock, so every replay is the same.
  const bool simulated = options.headless || options.script.has_value();
  platform::SteadyClock wall;
  platform::Micros last = wall.Now();
  long long frame = 0;
  auto run_frame = [&] {
    platform::Micros delta = kSimulatedFrame;
    if (!simulated) {
      const platform::Micros now = wall.Now();
      delta = std::min(now - last, kLongestFrame);
      last = now;
    }
    engine.Tick(delta);
    ++frame;
    if (g_stop_signal) engine.RequestQuit();
    if (engine.LastSceneError()) {
      std::cerr << "cargohaul: " << *engine.LastSceneError() << "\n";
      engine.RequestQuit();
    }
  };

  int status = 0;
  if (options.script) {
    platform::ScriptRunner runner(engine, run_frame);
    AddGameScriptCommands(runner);
    if (auto error = runner.ParseFile(*options.script)) {
      std::cerr << *error << "\n";
      return 1;
    }
    status = runner.Run();
  } else {
    while (!engine.QuitRequested() && (!options.frames || frame < *options.frames)) {
      run_frame();
      // A headless real-time run has no window pacing its frames.
      if (options.headless && !simulated) std::this_thread::sleep_for(std::chrono::microseconds(kSimulatedFrame));
    }
  }
  if (engine.LastSceneError()) status = 1;
  if (options.screenshot) {
    std::string error;
    if (!platform::SaveScreenshot(engine, *options.screenshot, &error)) {
      std::cerr << "cargohaul: screenshot: " << error << "\n";
      status = 1;
    }
  }
  if (!engine.Prefs().Save()) status = status ? status : 1;
  return status;
}
