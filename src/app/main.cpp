// cargohaul: the game's entry point. Parses the command line, builds the engine, starts the
// entry scene and runs the frame loop until the player quits, a script ends or a signal asks.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app_options.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/script/script_runner.h"
#include "platform_setup.h"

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

  RegisterAllComponents(engine);
  if (!InstallPlatform(engine, options)) return 1;

  try {
    engine.LoadSceneNow(options.scene);
  } catch (const platform::SceneError& e) {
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
    AddPlatformScriptCommands(engine, runner);
    if (auto error = runner.ParseFile(*options.script)) {
      std::cerr << *error << "\n";
      return 1;
    }
    status = runner.Run();
  } else {
    while (!engine.QuitRequested() && (!options.frames || frame < *options.frames)) {
      run_frame();
      // With no renderer pacing the loop, a windowless real-time run sleeps out the frame.
      if (!simulated && !engine.GetSystem<platform::EngineSystem>())
        std::this_thread::sleep_for(std::chrono::microseconds(kSimulatedFrame));
    }
  }
  if (engine.LastSceneError()) status = 1;
  if (options.screenshot && !WriteScreenshot(engine, *options.screenshot)) status = 1;
  if (!engine.Prefs().Save()) status = status ? status : 1;
  return status;
}
