// Per-frame engine overhead for many active objects with one per-frame hook each, against a
// baseline that calls the same hook through a plain vector of the same components.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/engine.h"

namespace {

struct Spinner : platform::Component {
  float angle = 0;
  void Update() override { angle += Time().DeltaTime(); }
};

void FrameOfActiveObjects(benchmark::State& state) {
  platform::Engine engine(platform::EngineOptions{});
  for (int i = 0; i < state.range(0); ++i) engine.CreateObject("Spinner").AddComponent<Spinner>();
  engine.Tick(16667);  // Start
  for (auto _ : state) engine.Tick(16667);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(FrameOfActiveObjects)->Arg(1000)->Arg(10000);

// The same hooks called straight from a list: what a frame costs with no engine at all.
void BareHookLoop(benchmark::State& state) {
  platform::Engine engine(platform::EngineOptions{});
  std::vector<platform::Component*> hooks;
  for (int i = 0; i < state.range(0); ++i) hooks.push_back(&engine.CreateObject("Spinner").AddComponent<Spinner>());
  for (auto _ : state) {
    for (auto* c : hooks) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BareHookLoop)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
