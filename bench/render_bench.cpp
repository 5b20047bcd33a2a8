// Frame time of the look-book scene at 1280x720 on each quality level, against an empty frame
// (clear and swap) measured the same way in the same run. Each frame ends with glFinish so the
// software rasteriser's work is inside the timing. Time is the wall clock; CPU is the whole
// process (the rasteriser's threads too), which a busy machine disturbs less. Runs on SDL's
// offscreen driver without a display, or in the X window of DISPLAY (xvfb-run -a).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "game/game_setup.h"
#include "support/bench_game_setup.h"
#include "game/level_session.h"
#include "platform/animation/animator.h"
#include "platform/engine/engine.h"
#include "platform/render/base/gl.h"
#include "platform/render/install.h"
#include "platform/render/render_system.h"

namespace {

constexpr platform::Micros kFrame = 16667;

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("CARGOHAUL_CONTENT_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

struct Windowed {
  platform::Engine engine{platform::EngineOptions{ContentDir(), {}, false}};
  platform::RenderSystem* renderer = nullptr;
  Windowed() {
    platform::WindowOptions window;
    window.width = 1280;
    window.height = 720;
    window.vsync = false;
    window.max_fps = 0;
    renderer = &platform::InstallWindowRenderer(engine, window);
    platform::RegisterAnimationComponents(engine.Registry());
  }
  void Frame() {
    engine.Tick(kFrame);
    glFinish();
  }
};

// Mean wall milliseconds of n frames.
double TimeFrames(Windowed& w, int n) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) w.Frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n;
}

// Process CPU milliseconds (every rasteriser thread) and wall milliseconds of n frames.
struct FrameCost {
  double cpu_ms = 0, wall_ms = 0;
};
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}
FrameCost CostOfFrames(Windowed& w, int n) {
  const double cpu = ProcessCpuMs();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) w.Frame();
  return {(ProcessCpuMs() - cpu) / n, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n};
}

void EmptyFrame(benchmark::State& state) {
  Windowed w;
  for (int i = 0; i < 5; ++i) w.Frame();
  for (auto _ : state) w.Frame();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

void LookBookFrame(benchmark::State& state) {
  Windowed w;
  for (int i = 0; i < 5; ++i) w.Frame();
  const double empty_ms = TimeFrames(w, 300);  // the baseline, in this window
  w.engine.Screen().quality_level = static_cast<int>(state.range(0));
  w.engine.LoadSceneNow("LookBook");
  for (int i = 0; i < 5; ++i) w.Frame();  // uploads and generated textures out of the way
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) w.Frame();
  const double frame_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  state.counters["x_empty_frame"] = frame_ms / empty_ms;
  const auto& stats = w.renderer->LastStats();
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(LookBookFrame)->Arg(0)->Arg(1)->Arg(2)->ArgName("quality")->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

// The night look book at quality 1: a truck with headlights in the rain, six street lamps, a
// splash and falling stones over a layered terrain. The argument shows every light (1), the
// particle effects (2), both (3) or the headlights alone (4), the night look of a hill level.
// The baseline is the same scene with every light and effect
// hidden, in the same window, in blocks between the measured ones so that a busy machine's
// drift falls on both alike; the ratios are of process CPU time and of wall time.
void NightLookBookFrame(benchmark::State& state) {
  Windowed w;
  w.engine.Screen().quality_level = 1;
  w.engine.LoadSceneNow("NightLookBook");
  const int shown = static_cast<int>(state.range(0));
  auto show = [&](int mask) {
    const bool lights = mask & 1, particles = mask & 2;
    w.engine.FindByPath("/Truck/Headlights")->SetActive(lights || (mask & 4));
    for (platform::SceneObject* lamp : w.engine.FindByPath("/Lamps")->Children()) lamp->FindChild("Light")->SetActive(lights);
    for (const char* path : {"/Truck/Rain", "/Truck/RearWheel", "/LandSlidingThings"}) w.engine.FindByPath(path)->SetActive(particles);
    for (int i = 0; i < 30; ++i) w.Frame();  // uploads, rain and stones under way
  };
  FrameCost bare, fx;
  int blocks = 0;
  constexpr int kBlock = 20;
  for (auto _ : state) {
    show(0);
    const FrameCost b = CostOfFrames(w, kBlock);
    show(shown);
    const FrameCost f = CostOfFrames(w, kBlock);
    bare.cpu_ms += b.cpu_ms, bare.wall_ms += b.wall_ms, fx.cpu_ms += f.cpu_ms, fx.wall_ms += f.wall_ms;
    ++blocks;
    state.SetIterationTime(f.wall_ms * 1e-3);
  }
  state.counters["frame_ms"] = fx.wall_ms / blocks;
  state.counters["bare_frame_ms"] = bare.wall_ms / blocks;
  state.counters["x_bare_cpu"] = fx.cpu_ms / bare.cpu_ms;
  state.counters["x_bare_wall"] = fx.wall_ms / bare.wall_ms;
  const auto& stats = w.renderer->LastStats();
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["lights"] = stats.local_lights;
  state.counters["particles"] = static_cast<double>(stats.particles);
}
// The game's own scenes in a 1280x720 window, with every system the player has: frames per
// second at each quality level. The screen's camera stays where the scene puts it; a level
// ("hill:1") opens as the command line's --level does, in the cab of truck 1.
const char* const kScenes[] = {"MainMenu", "LookBook", "ProvingGround", "hill:1", "city:1"};

struct Game {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "cargohaul-render-bench";
  platform::Engine engine{platform::EngineOptions{ContentDir(), data, false}};
  platform::RenderSystem* renderer = nullptr;
  Game(const char* scene, int quality) {
    RegisterAllComponents(engine);
    InstallGame(engine, BenchGameSetup(true));
    renderer = engine.GetSystem<platform::RenderSystem>();
    engine.Screen().quality_level = quality;
    if (auto level = ParseLevelChoice(scene))
      OpenLevel(engine, *level);
    else
      engine.LoadSceneNow(scene);
  }
  ~Game() {
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
};

void SceneFrame(benchmark::State& state) {
  Game game(kScenes[state.range(0)], static_cast<int>(state.range(1)));
  platform::Engine& engine = game.engine;
  auto frames = [&](int n) {
    const double cpu = ProcessCpuMs();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
      engine.Tick(kFrame);
      glFinish();
    }
    return FrameCost{(ProcessCpuMs() - cpu) / n,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / n};
  };
  frames(20);  // uploads, generated textures and the menu's entrance out of the way
  FrameCost sum;
  double best_wall = 1e30, best_cpu = 1e30;
  for (auto _ : state) {
    const FrameCost f = frames(20);
    sum.cpu_ms += f.cpu_ms, sum.wall_ms += f.wall_ms;
    best_wall = std::min(best_wall, f.wall_ms);
    best_cpu = std::min(best_cpu, f.cpu_ms);
    state.SetIterationTime(f.wall_ms * 1e-3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = sum.wall_ms / n;
  state.counters["fps"] = 1000.0 * n / sum.wall_ms;
  // The best block: what the frame costs when the machine leaves the game alone.
  state.counters["best_fps"] = 1000.0 / best_wall;
  state.counters["cpu_ms"] = sum.cpu_ms / n;
  state.counters["best_cpu_ms"] = best_cpu;
  const auto& stats = game.renderer->LastStats();
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

// bench_render --screenshots DIR: each scene at each quality as <Scene>_q<N>.png, to compare.
int WriteScreenshots(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const char* scene : kScenes)
    for (int quality = 0; quality <= 2; ++quality) {
      Game game(scene, quality);
      for (int i = 0; i < 40; ++i) game.engine.Tick(kFrame);
      std::string error;
      std::string name = scene;
      std::replace(name.begin(), name.end(), ':', '_');
      const auto file = dir / (name + "_q" + std::to_string(quality) + ".png");
      if (!game.renderer->SaveScreenshot(game.engine, file, &error)) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        return 1;
      }
    }
  return 0;
}
BENCHMARK(SceneFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2}})
    ->ArgNames({"scene", "quality"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

BENCHMARK(NightLookBookFrame)->Arg(3)->Arg(1)->Arg(2)->Arg(4)->ArgName("shown")->Unit(benchmark::kMillisecond)->Iterations(6)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  // Repeatable figures: a fixed rasteriser thread count, and no display needed.
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (argc == 3 && std::string_view(argv[1]) == "--screenshots") return WriteScreenshots(argv[2]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
