// The per-frame cost of 1,000 running tweens in the tween system, against a baseline that does
// the same interpolation arithmetic (loop timeline, ease, blend, shake path) on plain structs.
// Read the figures as the ratio of each pair.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Micros;
using platform::Vec3;

// Google Benchmark picks the iteration count; each iteration advances this many tweens by one
// frame.
constexpr int kTweens = 1000;
// Microseconds: one 60 Hz frame, 1,000,000 / 60, rounded up.
constexpr Micros kFrame = 16667;
// One second, matching the 1.0 passed to the move, scale and rotate tweens in TweenSystemFrame.
constexpr Micros kDuration = 1'000'000;

enum class Kind { Move, Scale, Rotate, Shake };

// With mixed set the kinds take turns, so 1,000 tweens split into 250 of each; otherwise all of
// them move.
Kind KindOf(int i, bool mixed) { return mixed ? static_cast<Kind>(i % 4) : Kind::Move; }

// Holds the inputs and the result of one tween side by side, so the baseline loop does no object
// lookups; path stays empty except for a shake.
struct PlainTween {
  Kind kind;
  Vec3 from{0.0f}, to{1.0f, 2.0f, 3.0f};
  platform::Quat from_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<Vec3> path;
  Micros elapsed = 0;
  Vec3 position{0.0f}, scale{1.0f};
  platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

void PlainStructs(benchmark::State& state) {
  const bool mixed = state.range(0) != 0;
  // The fixed seed gives the same shake paths on each run, so runs can be compared.
  std::mt19937 random(1);
  std::vector<PlainTween> tweens(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    tweens[i].kind = KindOf(i, mixed);
    if (tweens[i].kind == Kind::Shake) tweens[i].path = platform::BuildShakePath(platform::ShakeSettings{}, random);
  }
  for (auto _ : state) {
    for (PlainTween& t : tweens) {
      // Time accumulates across iterations: 60 frames make 1,000,020 µs, just past the one-second
      // leg, so the ping-pong then heads back.
      t.elapsed += kFrame;
      const auto p = platform::Locate(t.elapsed, kDuration, platform::kForever, LoopType::PingPong);
      const float e = platform::Evaluate(Ease::InOutQuad, static_cast<float>(p.progress));
      switch (t.kind) {
        case Kind::Move: t.position = glm::mix(t.from, t.to, e); break;
        case Kind::Scale: t.scale = glm::mix(t.from, t.to, e); break;
        case Kind::Rotate: t.rotation = t.from_rotation * platform::EulerDegrees(Vec3(0.0f, 0.0f, 360.0f) * e); break;
        case Kind::Shake: t.position = t.from + platform::SamplePath(t.path, e); break;
      }
    }
    // Makes the compiler treat the results as read, so it can't drop the arithmetic whose output
    // nothing uses.
    benchmark::ClobberMemory();
  }
  // Counts tweens rather than frames, so the rate reads as tweens per second.
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(PlainStructs)->ArgName("mixed")->Arg(0)->Arg(1);

void TweenSystemFrame(benchmark::State& state) {
  const bool mixed = state.range(0) != 0;
  platform::Engine engine(platform::EngineOptions{});
  platform::TweenSystem& tweens = platform::Tweens(engine);
  for (int i = 0; i < kTweens; ++i) {
    platform::SceneObject& o = engine.CreateObject("Tweened");
    platform::TweenHandle h;
    switch (KindOf(i, mixed)) {
      case Kind::Move: h = tweens.MoveLocal(o, Vec3(1.0f, 2.0f, 3.0f), 1.0); break;
      case Kind::Scale: h = tweens.ScaleTo(o, Vec3(1.0f, 2.0f, 3.0f), 1.0); break;
      case Kind::Rotate: h = tweens.RotateBy(o, Vec3(0.0f, 0.0f, 360.0f), 1.0); break;
      case Kind::Shake: h = tweens.ShakePosition(o, platform::ShakeSettings{}); break;
    }
    h.SetEase(Ease::InOutQuad).SetLoops(platform::kForever, LoopType::PingPong);
  }
  // Runs before the timed loop, which keeps the start-up cost out of the figures.
  engine.Tick(kFrame);  // every tween has started
  for (auto _ : state) {
    // Calling Animate directly leaves the rest of an engine tick out of the measurement.
    tweens.Animate(engine);  // the frame's time stays one 60 Hz step
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(TweenSystemFrame)->ArgName("mixed")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
