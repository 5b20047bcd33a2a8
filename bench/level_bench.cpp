// The level scene. Loading "GamePlay" to its first frame, against parsing the scene's and its
// layouts' JSON alone with RapidJSON (the least any load must do); a headless frame of the heaviest City
// level with its traffic and walkers, against the same level with both hidden; and the frame
// drawn at 1280x720, quality 1, on one Hill, City and Parking level, against an empty frame in
// the same window. Rendering runs on SDL's offscreen driver without a display, or in the X
// window of DISPLAY (xvfb-run -a), with two rasteriser threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>

#include "game/game_setup.h"
#include "support/bench_game_setup.h"
#include "game/level_session.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/base/gl.h"
#include "platform/render/render_system.h"

namespace {

constexpr platform::Micros kFrame = 16667;

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("CARGOHAUL_CONTENT_DIR");
  return std::filesystem::absolute(dir ? std::filesystem::path(dir)
                                       : std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
}

struct Game {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "cargohaul-level-bench";
  platform::Engine engine{platform::EngineOptions{ContentDir(), data, false}};
  explicit Game(bool window) {
    RegisterAllComponents(engine);
    InstallGame(engine, BenchGameSetup(window));
  }
  void Open(LevelMode mode, int level) { OpenLevel(engine, LevelChoice{mode, level, 5, 3, false}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
};

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The heaviest City level: the most walkers, the whole town's traffic.
constexpr int kHeaviestCity = 13;

void LoadGamePlayToFirstFrame(benchmark::State& state) {
  Game game(false);
  std::vector<std::string> files{Read(ContentDir() / "scenes" / "GamePlay.json")};
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir() / "prefabs" / "levels"))
    files.push_back(Read(entry.path()));
  double parse_ms = 0, load_ms = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // The fastest parser Debian packages, as the scene-load benchmark compares against.
    for (const auto& text : files) {
      rapidjson::Document doc;
      doc.Parse(text.data(), text.size());
      if (doc.HasParseError()) state.SkipWithError("RapidJSON could not parse a level file");
      benchmark::DoNotOptimize(doc);
    }
    auto t1 = std::chrono::steady_clock::now();
    game.Open(LevelMode::City, kHeaviestCity);
    game.Frames(1);
    auto t2 = std::chrono::steady_clock::now();
    parse_ms += Ms(t1 - t0);
    load_ms += Ms(t2 - t1);
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["load_ms"] = load_ms / state.iterations();
  state.counters["json_parse_ms"] = parse_ms / state.iterations();
  state.counters["x_json_parse"] = load_ms / parse_ms;
}
BENCHMARK(LoadGamePlayToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();

// Headless: no drawing, the frame is the game's own work (traffic, walkers, physics, HUD).
void HeaviestCityFrame(benchmark::State& state) {
  Game game(false);
  game.Open(LevelMode::City, kHeaviestCity);
  platform::SceneObject* cars = game.engine.FindByPath("/CityTraffic/Cars");
  platform::SceneObject* walkers =
      game.engine.FindByPath("/Levels/City/City" + std::to_string(kHeaviestCity) + "/Walkers");
  game.Frames(120);  // the navigation mesh built, everyone under way
  auto cost = [&](bool busy, int n) {
    cars->SetActive(busy);
    walkers->SetActive(busy);
    game.Frames(10);
    const auto t0 = std::chrono::steady_clock::now();
    game.Frames(n);
    return Ms(std::chrono::steady_clock::now() - t0) / n;
  };
  double busy_ms = 0, quiet_ms = 0;
  for (auto _ : state) {
    quiet_ms += cost(false, 60);
    const double b = cost(true, 60);
    busy_ms += b;
    state.SetIterationTime(b * 1e-3);
  }
  state.counters["frame_ms"] = busy_ms / state.iterations();
  state.counters["quiet_frame_ms"] = quiet_ms / state.iterations();
  state.counters["x_quiet"] = busy_ms / quiet_ms;
}
BENCHMARK(HeaviestCityFrame)->Unit(benchmark::kMicrosecond)->Iterations(10)->UseManualTime();

// Drawn at 1280x720 on quality 1, in the cab view at the start (the HUD over it).
void RenderLevelFrame(benchmark::State& state) {
  const LevelMode mode = static_cast<LevelMode>(state.range(0));
  Game game(true);
  auto* renderer = game.engine.GetSystem<platform::RenderSystem>();
  game.engine.Screen().quality_level = 1;
  auto frames = [&](int n) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
      game.engine.Tick(kFrame);
      glFinish();
    }
    return Ms(std::chrono::steady_clock::now() - t0) / n;
  };
  game.engine.LoadSceneNow("Loading");
  frames(5);
  game.engine.LoadSceneNow("MainMenu");  // a light scene for the empty-frame baseline
  for (auto* root : game.engine.Roots())
    if (!root->KeptAcrossLoads()) root->SetActive(false);
  frames(5);
  const double empty_ms = frames(60);
  game.Open(mode, mode == LevelMode::City ? kHeaviestCity : 10);
  frames(30);
  double ms = 0;
  for (auto _ : state) {
    const double f = frames(30);
    ms += f;
    state.SetIterationTime(f * 1e-3);
  }
  state.counters["frame_ms"] = ms / state.iterations();
  state.counters["fps"] = 1000.0 * state.iterations() / ms;
  state.counters["x_empty_frame"] = ms / state.iterations() / empty_ms;
  const auto& stats = renderer->LastStats();
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(RenderLevelFrame)
    ->Arg(static_cast<int>(LevelMode::Hill))
    ->Arg(static_cast<int>(LevelMode::City))
    ->Arg(static_cast<int>(LevelMode::Parking))
    ->ArgName("mode")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
