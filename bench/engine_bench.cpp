// Per-frame engine overhead for many active objects with one per-frame hook each, against a
// baseline that calls the same hook through a plain vector of the same components. The two
// run in alternating blocks inside each iteration, so a busy machine's drift falls on both
// alike; x_bare is the ratio of their times. The second figure adds what a level scene holds
// besides: as many components that override no per-frame hook, and ten times as many objects
// inactive (hidden layouts, rigs, effects), which should cost the frame nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/engine/engine.h"

namespace {

constexpr platform::Micros kFrame = 16667;

struct Spinner : platform::Component {
  float angle = 0;
  void Update() override { angle += Time().DeltaTime(); }
};

// A component with no per-frame work: a marker, a data holder, a collider.
struct Marker : platform::Component {
  int value = 0;
  void Awake() override { ++value; }
};

double MillisOf(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Frame(benchmark::State& state, bool level_like) {
  const int count = static_cast<int>(state.range(0));
  platform::Engine engine(platform::EngineOptions{});
  std::vector<platform::Component*> hooks;
  for (int i = 0; i < count; ++i) {
    platform::SceneObject& o = engine.CreateObject("Spinner");
    hooks.push_back(&o.AddComponent<Spinner>());
    if (level_like) o.AddComponent<Marker>();
  }
  if (level_like) {
    for (int i = 0; i < count / 10; ++i) {
      platform::SceneObject& layout = engine.CreateObject("Layout");
      layout.SetActive(false);
      for (int k = 0; k < 100; ++k) {
        platform::SceneObject& part = engine.CreateObject("Part", &layout);
        part.AddComponent<Spinner>();
        part.AddComponent<Marker>();
      }
    }
  }
  engine.Tick(kFrame);  // Start

  constexpr int kBlock = 50;
  double engine_ms = 0, bare_ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      for (auto* c : hooks) c->Update();
      benchmark::ClobberMemory();
    }
    const double bare = MillisOf(start);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) engine.Tick(kFrame);
    const double ours = MillisOf(start);
    bare_ms += bare;
    engine_ms += ours;
    state.SetIterationTime(ours * 1e-3);
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["frame_us"] = engine_ms * 1e3 / frames;
  state.counters["bare_us"] = bare_ms * 1e3 / frames;
  state.counters["x_bare"] = engine_ms / bare_ms;
  state.SetItemsProcessed(state.iterations() * kBlock * count);
}

void FrameOfActiveObjects(benchmark::State& state) { Frame(state, false); }
BENCHMARK(FrameOfActiveObjects)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void FrameOfLevelLikeScene(benchmark::State& state) { Frame(state, true); }
BENCHMARK(FrameOfLevelLikeScene)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
