// The headless frame over a whole autoplay of each level, truck 4 pulling trailer 2 (the
// heavier rig): every frame's cost from the level's start to its end panel, its median and
// 99th percentile, against the frame of the same level standing still before the engine is
// started (the scene's own upkeep, nothing driven), and how much faster than real time the
// level plays. Targets, in Release: the worst level's median at most 1 ms and its 99th
// percentile at most 2 ms; a level plays at least a hundred times faster than real time (a
// 220 s level in 2 s), which keeps the level proof cheap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/level_autoplay.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"

namespace {

constexpr platform::Micros kFrame = 16667;
constexpr int kStandingFrames = 120;
constexpr double kLevelSeconds = 900.0;

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("CARGOHAUL_CONTENT_DIR");
  return std::filesystem::absolute(dir ? std::filesystem::path(dir) : std::filesystem::path(CARGOHAUL_BENCH_CONTENT_DIR));
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

void AutoplayLevel(benchmark::State& state, LevelMode mode, int level) {
  const auto data = std::filesystem::temp_directory_path() / ("cargohaul-autoplay-bench-" + std::to_string(level));
  std::filesystem::remove_all(data);
  for (auto _ : state) {
    platform::Engine engine{platform::EngineOptions{ContentDir(), data, false}};
    GameSetupOptions setup;
    setup.audio.output = platform::AudioOutput::Loopback;
    RegisterAllComponents(engine);
    InstallGame(engine, setup);
    OpenLevel(engine, LevelChoice{mode, level, 4, 2, false});
    auto tick = [&engine] {
      const auto t0 = std::chrono::steady_clock::now();
      engine.Tick(kFrame);
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    // Standing: the level as it waits for the engine to start, once it has settled.
    for (int i = 0; i < kStandingFrames; ++i) tick();
    std::vector<double> standing;
    for (int i = 0; i < kStandingFrames; ++i) standing.push_back(tick());
    LevelAutoplay& autoplay = LevelAutoplay::Of(engine);
    std::vector<double> frames;
    const auto start = std::chrono::steady_clock::now();
    const double sim_start = engine.Time().RealTime();
    while (autoplay.LevelsPlayed() == 0 && engine.Time().RealTime() - sim_start < kLevelSeconds) frames.push_back(tick());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double sim = engine.Time().RealTime() - sim_start;
    const double median = Percentile(frames, 0.5), p99 = Percentile(frames, 0.99);
    state.SetIterationTime(median * 1e-3);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["x_standing"] = median / std::max(1e-6, Percentile(standing, 0.5));
    state.counters["x_realtime"] = sim / std::max(1e-6, wall);
    state.counters["completed"] = autoplay.LastReport() && autoplay.LastReport()->Completed() ? 1 : 0;
  }
  std::filesystem::remove_all(data);
}

const int kRegistered = [] {
  for (LevelMode mode : {LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking})
    for (int level = 1; level <= 15; ++level) {
      const std::string name = std::string("AutoplayLevel/") + ModeName(mode) + (level < 10 ? "0" : "") + std::to_string(level);
      benchmark::RegisterBenchmark(name.c_str(), AutoplayLevel, mode, level)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->UseManualTime();
    }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
