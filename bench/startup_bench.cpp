// Launch to the first frame in a window: the game started with --frames 1 (it opens its window,
// loads the scene and draws one frame) against a bare SDL2 + GL program that opens a window of
// the same size and presents one cleared frame, both timed from spawn to the line each writes
// once that frame is shown, in alternating runs. Needs a display: run under xvfb-run -a.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

// Wall milliseconds from spawn to the line on the program's standard error that says its
// first frame is shown; negative when the program fails or never says so.
double MsToFirstFrame(const std::vector<std::string>& argv, std::string_view marker) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  double ms = -1;
  if (spawned == 0) {
    std::string seen;
    char buffer[4096];
    for (ssize_t n; ms < 0 && (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) {
      seen.append(buffer, static_cast<std::size_t>(n));
      if (seen.find(marker) != std::string::npos)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    while (read(pipe_fds[0], buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ms = -1;
  }
  close(pipe_fds[0]);
  return ms;
}

const char* const kScenes[] = {"Loading", "MainMenu"};

void FirstFrame(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  const auto data = std::filesystem::temp_directory_path() / "cargohaul-startup-bench";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const std::vector<std::string> game{CARGOHAUL_APP, "--data-dir", data.string(), "--window-size", "1280x720",
                                      "--scene", scene, "--frames", "1", "--verbose"};
  const std::vector<std::string> bare{BARE_WINDOW_APP};
  auto run_game = [&] { return MsToFirstFrame(game, "renderer: first frame shown"); };
  auto run_bare = [&] { return MsToFirstFrame(bare, "first frame shown"); };
  run_game();  // the saved game and the disk cache as a player's second launch has them
  double game_ms = 0, bare_ms = 0, best_game = 1e30, best_bare = 1e30;
  for (auto _ : state) {
    const double b = run_bare(), g = run_game();
    if (b < 0 || g < 0) {
      state.SkipWithError("a program failed to start (no display?)");
      break;
    }
    bare_ms += b, game_ms += g;
    best_bare = std::min(best_bare, b), best_game = std::min(best_game, g);
    state.SetIterationTime(g * 1e-3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["game_ms"] = game_ms / n;
  state.counters["bare_ms"] = bare_ms / n;
  state.counters["best_game_ms"] = best_game;
  state.counters["best_bare_ms"] = best_bare;
  state.counters["x_bare"] = game_ms / bare_ms;
  std::filesystem::remove_all(data);
}
BENCHMARK(FirstFrame)->Arg(0)->Arg(1)->ArgName("scene")->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
