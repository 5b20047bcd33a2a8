// cargohaul: the game's entry point. Parses the command line, builds the engine, starts the
// entry scene and runs the frame loop until the player quits, a script ends or a signal asks.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app_options.h"
#include "game_run.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "platform/script/script_runner.h"

namespace {

// Set by SIGINT / SIGTERM; the loop then ends in order and saves.
volatile std::sig_atomic_t g_stop_signal = 0;
void OnStopSignal(int) { g_stop_signal = 1; }

int Report(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) std::cerr << "cargohaul: " << problem << "\n";
  return problems.empty() ? 0 : 1;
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
  // Before anything is built, so that a bad path neither starts the game nor writes its folder.
  if (auto error = CheckAppPaths(options)) {
    std::cerr << "cargohaul: " << *error << "\n";
    return 2;
  }

  if (options.level && !ParseLevelChoice(*options.level)) {
    std::cerr << "cargohaul: --level needs MODE:N, a mode of Hill, Offroad, City or Parking and N from 1 to 15\n";
    return 2;
  }

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  GameRun run(options, [] { return g_stop_signal != 0; });
  if (auto failure = run.Start()) {
    std::cerr << "cargohaul: " << failure->message << "\n";
    return failure->status;
  }

  if (!options.script) {
    while (!run.GetEngine().QuitRequested() && (!options.frames || run.FrameCount() < *options.frames)) {
      run.Frame();
      // A headless real-time run has no window pacing its frames.
      if (options.headless && !run.Simulated())
        std::this_thread::sleep_for(std::chrono::microseconds(GameRun::kSimulatedFrame));
    }
    return Report(run.Finish());
  }

  platform::ScriptRunner runner(run.GetEngine(), [&run] { run.Frame(); });
  AddGameScriptCommands(runner);
  runner.SetFinish([&run] { return run.Finish(); });
  runner.SetRestart([&run] {
    platform::ScriptRunner::Restarted restarted{nullptr, run.Finish(GameRun::Exit::BeforeRestart)};
    if (auto failure = run.Start()) restarted.problems.push_back(failure->message);
    else restarted.engine = &run.GetEngine();
    return restarted;
  });
  if (auto error = runner.ParseFile(*options.script)) {
    std::cerr << *error << "\n";
    return 1;
  }
  return runner.Run();
}
