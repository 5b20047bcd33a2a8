// Loading a scene file into the engine (read, parse, prefabs and rigs instanced, objects built
// and woken) against the least any load must do: parsing the same text with the fastest JSON
// parser Debian packages (RapidJSON, into its DOM), in alternating runs. The first figure is a
// scene's first load in the process, the second a load of a scene seen before (back to the menu
// from a level).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "game/game_setup.h"
#include "platform/engine/engine.h"

namespace {

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("CARGOHAUL_CONTENT_DIR");
  return std::filesystem::absolute(dir ? std::filesystem::path(dir)
                                       : std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
}

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char* const kScenes[] = {"MainMenu", "GamePlay", "ProvingGround"};

struct Game {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "cargohaul-scene-load-bench";
  platform::Engine engine{platform::EngineOptions{ContentDir(), data, false}};
  Game() {
    GameSetupOptions setup;
    setup.audio.output = platform::AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    RegisterAllComponents(engine);
    InstallGame(engine, setup);
  }
  ~Game() {
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
};

// repeat: load the scene once before timing, so each timed load has seen it.
void SceneLoad(benchmark::State& state) {
  const std::string scene = kScenes[state.range(0)];
  const bool repeat = state.range(1) != 0;
  const std::string text = Read(ContentDir() / "scenes" / (scene + ".json"));
  if (text.empty()) {
    state.SkipWithError("no such scene file");
    return;
  }
  double load_ms = 0, parse_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    {
      rapidjson::Document doc;
      doc.Parse(text.data(), text.size());
      if (doc.HasParseError()) state.SkipWithError("RapidJSON could not parse the file");
      benchmark::DoNotOptimize(doc);
    }
    parse_ms += MsSince(start);
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    if (repeat) game->engine.LoadSceneNow(scene);
    state.ResumeTiming();
    start = std::chrono::steady_clock::now();
    game->engine.LoadSceneNow(scene);
    const double ms = MsSince(start);
    load_ms += ms;
    state.SetIterationTime(ms * 1e-3);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = load_ms / n;
  state.counters["parse_ms"] = parse_ms / n;
  state.counters["x_parse"] = load_ms / parse_ms;
  state.counters["kB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(SceneLoad)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"scene", "seen"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
