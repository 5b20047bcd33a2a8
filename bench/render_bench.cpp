// Frame time of the look-book scene at 1280x720 on each quality level, against an empty frame
// (clear and swap) measured the same way in the same run. Each frame ends with glFinish so the
// software rasteriser's work is inside the timing. Time is the wall clock; CPU is the whole
// process (the rasteriser's threads too), which a busy machine disturbs less. Runs on SDL's
// offscreen driver without a display, or in the X window of DISPLAY (xvfb-run -a).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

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

}  // namespace

int main(int argc, char** argv) {
  // Repeatable figures: a fixed rasteriser thread count, and no display needed.
  setenv("LP_NUM_THREADS", "2", 0);
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
