#pragma once
// Tweens: timed changes of a scene object's local position, scale or rotation, eased, looped
// and with callbacks. The tween system owns every tween and plays them once per frame in the
// Animate phase, after LateUpdate, so a tween has the last word on the values it drives.
//
//   Tweens(engine).ScaleTo(object, {1.1f, 1.1f, 0.0f}, 0.5)
//       .SetEase(Ease::InBounce)
//       .SetLoops(kForever, LoopType::PingPong);
//
// A tween reads its start value when it starts playing (after its delay) and plays from the
// frame after the one it was made in, as a routine's wait does. It runs on scaled time unless
// told otherwise, so it stands still while the time scale is 0. It ends silently when its target
// object is destroyed, or the component it is linked to. Its object being inactive does not
// stop it.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/time.h"
#include "platform/tween/ease.h"
#include "platform/tween/oscillation.h"
#include "platform/tween/timeline.h"

namespace platform {

class Component;
class Engine;
class SceneObject;
class TweenSystem;

enum class TweenClock {
  Scaled,  // game time: stands still while the time scale is 0
  Real,    // goes on whatever the time scale
};

// Names one tween. Every call does nothing once the tween has finished or been killed, so a
// component may keep a handle as long as it likes. A handle must not outlive its engine.
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle SetEase(Ease ease) const;
  // count >= 1, or kForever.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  TweenHandle SetDelay(double seconds) const;
  TweenHandle SetClock(TweenClock clock) const;
  // After the last loop (never for an endless tween, nor a killed one).
  TweenHandle OnComplete(std::function<void()> callback) const;
  // After every loop, the last one included.
  TweenHandle OnStepComplete(std::function<void()> callback) const;
  // Ends the tween silently when this component is destroyed, so no callback outlives it.
  TweenHandle LinkTo(const Component& owner) const;

  void Pause() const;
  void Resume() const;
  // complete: a tween with a last loop jumps to its end value and runs OnComplete first.
  void Kill(bool complete = false) const;

  // Not yet finished or killed (paused ones too).
  bool IsActive() const;
  bool IsPlaying() const;
  long long CompletedLoops() const;

 private:
  friend class TweenSystem;
  TweenHandle(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}
  TweenSystem* system_ = nullptr;
  std::uint64_t id_ = 0;
};

class TweenSystem final : public EngineSystem {
 public:
  static constexpr std::uint32_t kDefaultSeed = 0x7E3Eu;

  explicit TweenSystem(std::uint32_t seed = kDefaultSeed);
  ~TweenSystem() override;

  // Local position to a value; local x alone (y and z stay free for others).
  TweenHandle MoveLocal(SceneObject& target, const Vec3& to, double seconds);
  TweenHandle MoveLocalX(SceneObject& target, float to, double seconds);
  TweenHandle ScaleTo(SceneObject& target, const Vec3& to, double seconds);
  // Turns about the object's own axes by Euler angles in degrees (full turns allowed).
  TweenHandle RotateBy(SceneObject& target, const Vec3& degrees, double seconds);
  // Shakes and punches swing about the start value and come back to it.
  TweenHandle ShakePosition(SceneObject& target, const ShakeSettings& settings);
  TweenHandle ShakeScale(SceneObject& target, const ShakeSettings& settings);
  TweenHandle PunchPosition(SceneObject& target, const PunchSettings& settings);
  TweenHandle PunchScale(SceneObject& target, const PunchSettings& settings);

  // Every tween of the object and of its children; each returns how many it touched.
  int PauseAll(const SceneObject& root);
  int ResumeAll(const SceneObject& root);
  int KillAll(const SceneObject& root, bool complete = false);
  // Active tweens of the object and of its children.
  std::size_t CountOf(const SceneObject& root) const;
  std::size_t ActiveCount() const;

  // Shakes draw their swings from one generator with a fixed seed, so a run repeats exactly;
  // Reseed changes the draws made after it.
  void Reseed(std::uint32_t seed) { random_.seed(seed); }

  void Animate(Engine& engine) override;

 private:
  friend class TweenHandle;
  struct Track;

  TweenHandle Add(Track track);
  Track MakeTrack(SceneObject& target, double seconds);
  Track* Find(std::uint64_t id);
  const Track* Find(std::uint64_t id) const;
  template <class Fn>
  int ForEachOf(const SceneObject& root, Fn&& fn);
  void Finish(Track& track, bool complete);
  void Play(Micros scaled, Micros real, std::int64_t frame);
  static void Capture(Track& track, const SceneObject& target);
  static void Apply(const Track& track, SceneObject& target, float eased);
  static bool Targets(const Track& track, const SceneObject& root);

  std::vector<Track> tracks_;   // sorted by id
  std::vector<Track> pending_;  // made while animating; joins tracks_ after the pass
  bool animating_ = false;
  std::uint64_t next_id_ = 1;
  std::mt19937 random_;
};

// The engine's tween system, added on first use.
TweenSystem& Tweens(Engine& engine);

}  // namespace platform

template <>
struct platform::EnumNames<platform::LoopType> {
  static constexpr std::array<std::string_view, 2> names{"Restart", "PingPong"};
};
