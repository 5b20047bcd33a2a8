/*
 * Keeps the running tweens as tracks and moves their targets once per Animate call. A tween method
 * builds a track and returns a handle that holds only its id, and each handle call looks the track
 * up again, so a stale handle finds nothing. Play advances the time, asks Locate for the progress,
 * eases it and lets Apply write the value, then runs the callbacks. Callbacks may make or kill
 * tweens, so new tracks wait in a second list during the pass and ended ones are only marked until
 * it is over.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace platform {
namespace {

enum class Property { Position, PositionX, Scale, Rotation };

// Longer than any game wants; keeps the microsecond arithmetic far from overflow.
constexpr double kLongestSeconds = 1e9;

}  // namespace

struct TweenSystem::Track {
  std::uint64_t id = 0;
  Ref<SceneObject> target;
  std::weak_ptr<const void> link;
  // Needed beside link because an empty weak_ptr also counts as expired: without the flag, Play
  // would end each tween that was never linked.
  bool linked = false;

  Property property = Property::Position;
  Vec3 from{0.0f};
  Vec3 to{0.0f};                 // the end value, or the turn in degrees for rotations
  Quat from_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Empty for plain moves and scales, which is how Apply tells the two kinds apart; the builders
  // return at least three points.
  std::vector<Vec3> path;        // offsets from the start value, for shakes and punches
  bool snapping = false;

  Micros duration = 0;
  Micros delay = 0;
  Micros elapsed = 0;            // played time, the delay included
  Ease ease = Ease::Linear;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  TweenClock clock = TweenClock::Scaled;
  // Loops whose step callback is already due or done. Play and Finish compare it with the
  // Playhead, so a loop is not reported twice.
  long long loops_reported = 0;
  std::int64_t made_in_frame = 0;

  bool started = false;
  bool paused = false;
  bool ended = false;
  std::function<void()> on_complete;
  std::function<void()> on_step_complete;
};

// ---- handles -------------------------------------------------------------------------------

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) t->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  auto* t = system_ ? system_->Find(id_) : nullptr;
  if (!t) return *this;
  // kForever is -1, so 0 and anything below -1 are refused: a count of -5 is logged and plays
  // once.
  if (count == 0 || count < kForever) {
    if (auto* o = t->target.Get())
      o->GetEngine().Log().Error("tween on " + o->Path() + ": loop count " + std::to_string(count) +
                                 " is neither positive nor endless; playing once");
    count = 1;
  }
  t->loops = count;
  t->loop_type = type;
  return *this;
}

TweenHandle TweenHandle::SetDelay(double seconds) const {
  // A delay that is not finite becomes 0, and a negative one is clamped to 0. Play compares the
  // delay with the total elapsed time, so changing it on a running tween shifts the tween's
  // position.
  if (auto* t = system_ ? system_->Find(id_) : nullptr)
    t->delay = SecondsToMicros(std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, kLongestSeconds));
  return *this;
}

TweenHandle TweenHandle::SetClock(TweenClock clock) const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) t->clock = clock;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) t->on_complete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnStepComplete(std::function<void()> callback) const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) t->on_step_complete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::LinkTo(const Component& owner) const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) {
    // Only a weak reference is kept, so the link does not extend the component's life; Play checks
    // it on each pass.
    t->link = owner.Life().Watch();
    t->linked = true;
  }
  return *this;
}

void TweenHandle::Pause() const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) t->paused = true;
}

void TweenHandle::Resume() const {
  if (auto* t = system_ ? system_->Find(id_) : nullptr) t->paused = false;
}

void TweenHandle::Kill(bool complete) const {
  // Finish only marks the track as ended. It stays in its list until the next Animate, so killing
  // a tween from a callback does not shift the tracks being walked.
  if (auto* t = system_ ? system_->Find(id_) : nullptr) system_->Finish(*t, complete);
}

bool TweenHandle::IsActive() const { return system_ && system_->Find(id_); }

bool TweenHandle::IsPlaying() const {
  const auto* t = system_ ? std::as_const(*system_).Find(id_) : nullptr;
  // A tween still waiting out its delay counts as playing too.
  return t && !t->paused;
}

long long TweenHandle::CompletedLoops() const {
  const auto* t = system_ ? std::as_const(*system_).Find(id_) : nullptr;
  // Find hides ended tracks, so this falls back to 0 once the tween is over, even inside its
  // completion callback.
  return t ? t->loops_reported : 0;
}

// ---- the system ----------------------------------------------------------------------------

TweenSystem::TweenSystem(std::uint32_t seed) : random_(seed) {}
// Defined here because destroying the vectors needs the full Track type, which the header only
// declares.
TweenSystem::~TweenSystem() = default;

TweenSystem::Track TweenSystem::MakeTrack(SceneObject& target, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) {
    target.GetEngine().Log().Error("tween on " + target.Path() + ": duration " + std::to_string(seconds) +
                                   " s is not a time; using 0");
    seconds = 0.0;
  }
  Track t;
  // Ids only grow and tracks are added in the order they are made, which keeps both lists sorted
  // for the binary search in Find. Ids start at 1, so the 0 of an empty handle matches no track.
  t.id = next_id_++;
  t.target = &target;
  t.duration = SecondsToMicros(std::min(seconds, kLongestSeconds));
  t.made_in_frame = target.GetEngine().Time().FrameCount();
  return t;
}

TweenHandle TweenSystem::Add(Track track) {
  // Read before the track is moved away. During a pass the track goes to pending_, because growing
  // tracks_ could reallocate it under the reference Play holds.
  const std::uint64_t id = track.id;
  (animating_ ? pending_ : tracks_).push_back(std::move(track));
  return TweenHandle(this, id);
}

TweenHandle TweenSystem::MoveLocal(SceneObject& target, const Vec3& to, double seconds) {
  Track t = MakeTrack(target, seconds);
  t.property = Property::Position;
  t.to = to;
  return Add(std::move(t));
}

TweenHandle TweenSystem::MoveLocalX(SceneObject& target, float to, double seconds) {
  Track t = MakeTrack(target, seconds);
  t.property = Property::PositionX;
  t.to = Vec3(to, 0.0f, 0.0f);
  return Add(std::move(t));
}

TweenHandle TweenSystem::ScaleTo(SceneObject& target, const Vec3& to, double seconds) {
  Track t = MakeTrack(target, seconds);
  t.property = Property::Scale;
  t.to = to;
  return Add(std::move(t));
}

TweenHandle TweenSystem::RotateBy(SceneObject& target, const Vec3& degrees, double seconds) {
  Track t = MakeTrack(target, seconds);
  t.property = Property::Rotation;
  // Kept as angles, not as a quaternion: a turn of 360 degrees would collapse to no rotation,
  // while scaled angles pass through every step of it.
  t.to = degrees;
  return Add(std::move(t));
}

TweenHandle TweenSystem::ShakePosition(SceneObject& target, const ShakeSettings& settings) {
  Track t = MakeTrack(target, settings.duration);
  t.property = Property::Position;
  // The swings are drawn now, not when the tween starts, so the order of the shake calls decides
  // which random numbers each one gets.
  t.path = BuildShakePath(settings, random_);
  t.snapping = settings.snapping;
  return Add(std::move(t));
}

TweenHandle TweenSystem::ShakeScale(SceneObject& target, const ShakeSettings& settings) {
  Track t = MakeTrack(target, settings.duration);
  t.property = Property::Scale;
  t.path = BuildShakePath(settings, random_);
  t.snapping = settings.snapping;
  return Add(std::move(t));
}

TweenHandle TweenSystem::PunchPosition(SceneObject& target, const PunchSettings& settings) {
  Track t = MakeTrack(target, settings.duration);
  t.property = Property::Position;
  t.path = BuildPunchPath(settings);
  return Add(std::move(t));
}

TweenHandle TweenSystem::PunchScale(SceneObject& target, const PunchSettings& settings) {
  Track t = MakeTrack(target, settings.duration);
  t.property = Property::Scale;
  t.path = BuildPunchPath(settings);
  return Add(std::move(t));
}

TweenSystem::Track* TweenSystem::Find(std::uint64_t id) {
  return const_cast<Track*>(std::as_const(*this).Find(id));
}

const TweenSystem::Track* TweenSystem::Find(std::uint64_t id) const {
  for (const auto* list : {&tracks_, &pending_}) {
    // Each list is sorted by id, so a binary search is enough. A track that is found but ended is
    // reported as missing, which makes its handles inert before it is erased.
    auto it = std::lower_bound(list->begin(), list->end(), id, [](const Track& t, std::uint64_t v) { return t.id < v; });
    if (it != list->end() && it->id == id) return it->ended ? nullptr : &*it;
  }
  return nullptr;
}

bool TweenSystem::Targets(const Track& t, const SceneObject& root) {
  const SceneObject* o = t.target.Get();
  return o && (o == &root || o->IsChildOf(root));
}

template <class Fn>
int TweenSystem::ForEachOf(const SceneObject& root, Fn&& fn) {
  // Indices, not iterators: a completion callback may add tweens.
  int count = 0;
  for (auto* list : {&tracks_, &pending_})
    for (std::size_t i = 0; i < list->size(); ++i)
      if (!(*list)[i].ended && Targets((*list)[i], root)) {
        fn((*list)[i]);
        ++count;
      }
  return count;
}

int TweenSystem::PauseAll(const SceneObject& root) {
  return ForEachOf(root, [](Track& t) { t.paused = true; });
}

int TweenSystem::ResumeAll(const SceneObject& root) {
  return ForEachOf(root, [](Track& t) { t.paused = false; });
}

int TweenSystem::KillAll(const SceneObject& root, bool complete) {
  // With complete set, callbacks run in the middle of this walk.
  return ForEachOf(root, [&](Track& t) { Finish(t, complete); });
}

std::size_t TweenSystem::CountOf(const SceneObject& root) const {
  std::size_t count = 0;
  for (const auto* list : {&tracks_, &pending_})
    for (const Track& t : *list)
      if (!t.ended && Targets(t, root)) ++count;
  return count;
}

std::size_t TweenSystem::ActiveCount() const {
  std::size_t count = 0;
  for (const auto* list : {&tracks_, &pending_})
    for (const Track& t : *list)
      if (!t.ended) ++count;
  return count;
}

void TweenSystem::Finish(Track& t, bool complete) {
  if (t.ended) return;
  // Set before any callback runs, so a callback that kills its own tween returns at the check
  // above instead of recursing.
  t.ended = true;
  // An endless tween has no end value to jump to, so it just stops where it is, without callbacks.
  if (!complete || t.loops == kForever) return;
  SceneObject* o = t.target.Get();
  if (!o || o->IsDestroyPending()) return;
  // A tween killed before its first step has not read its start value yet, and Apply needs it.
  if (!t.started) Capture(t, *o);
  // Asking for the time of all loops together gives the finished state. Two ping-pong loops
  // therefore land on the start value, not on the target value.
  const Playhead end = Locate(t.duration * t.loops, t.duration, t.loops, t.loop_type);
  Apply(t, *o, Evaluate(t.ease, static_cast<float>(end.progress)));
  // Both callbacks are copied and the loop count is stored before the first call: a callback may
  // add a tween, which can reallocate the list and leave t dangling. With three loops and one
  // already reported, step runs twice.
  auto step = t.on_step_complete;
  auto done = t.on_complete;
  const long long remaining = end.loopsDone - t.loops_reported;
  t.loops_reported = end.loopsDone;
  if (step)
    for (long long i = 0; i < remaining; ++i) step();
  if (done) done();
}

void TweenSystem::Animate(Engine& engine) {
  const TimeState& time = engine.Time();
  const Micros scaled = time.ScaledDelta();
  const Micros real = SecondsToMicros(time.UnscaledDeltaTime());
  const std::int64_t frame = time.FrameCount();

  {
    animating_ = true;
    // Clears the flag on leaving the block, even when a callback throws.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{animating_};
    Play(scaled, real, frame);
  }
  // Erasing waits until the pass is over, as it moves the remaining tracks to other places.
  std::erase_if(tracks_, [](const Track& t) { return t.ended; });
  // Made during the pass: newer ids than every track, so the list stays sorted.
  for (Track& t : pending_) tracks_.push_back(std::move(t));
  pending_.clear();
}

void TweenSystem::Play(Micros scaled, Micros real, std::int64_t frame) {
  // tracks_ keeps its size during the pass (new tweens wait in pending_), so t stays valid
  // while callbacks run.
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    if (t.ended) continue;
    SceneObject* o = t.target.Get();
    // Checked before the pause, so a paused tween whose target is gone still ends.
    if (!o || o->IsDestroyPending() || (t.linked && t.link.expired())) {
      t.ended = true;
      continue;
    }
    // Paused frames add nothing to elapsed, so a pause also holds the delay.
    if (t.paused || t.made_in_frame == frame) continue;
    t.elapsed += t.clock == TweenClock::Scaled ? scaled : real;
    if (t.elapsed < t.delay) continue;
    if (!t.started) {
      Capture(t, *o);
      t.started = true;
    }
    // Time beyond the delay is not lost: with a delay of 0.10 s and 0.12 s elapsed, the tween
    // starts 0.02 s in.
    const Playhead p = Locate(t.elapsed - t.delay, t.duration, t.loops, t.loop_type);
    Apply(t, *o, Evaluate(t.ease, static_cast<float>(p.progress)));
    if (p.finished) t.ended = true;  // callbacks already see it as over
    // One long frame can cross several loops: 0.35 s over a 0.1 s loop completes three, and step
    // runs three times.
    while (t.loops_reported < p.loopsDone) {
      ++t.loops_reported;
      if (t.on_step_complete) {
        auto step = t.on_step_complete;  // the callback may replace or kill its own tween
        step();
      }
      // Stops the remaining reports when a callback kills the tween. A tween that finished by
      // itself is already marked as ended, so p.finished tells the two apart.
      if (t.ended && !p.finished) break;
    }
    if (p.finished && t.on_complete) {
      auto complete = t.on_complete;
      complete();
    }
  }
}

void TweenSystem::Capture(Track& t, const SceneObject& o) {
  switch (t.property) {
    case Property::Position:
    case Property::PositionX: t.from = o.LocalPosition(); break;
    case Property::Scale: t.from = o.LocalScale(); break;
    case Property::Rotation: t.from_rotation = o.LocalRotation(); break;
  }
}

// Eased values outside 0..1 carry a plain move past its ends, while SamplePath clamps them for
// shakes and punches.
void TweenSystem::Apply(const Track& t, SceneObject& o, float eased) {
  if (t.property == Property::Rotation) {
    // The turn is multiplied on the right of the start rotation, so it goes about the object's own
    // axes. Starting from the captured rotation each time keeps rounding errors from building up.
    o.SetLocalRotation(t.from_rotation * EulerDegrees(t.to * eased));
    return;
  }
  // mix() lands exactly on both ends, so a finished tween leaves exactly its end value.
  Vec3 v = t.path.empty() ? glm::mix(t.from, t.to, eased) : t.from + SamplePath(t.path, eased);
  // Rounds the resulting value, not the offset, so a shake about 0.5 also lands on whole units.
  if (t.snapping) v = glm::round(v);
  switch (t.property) {
    case Property::Position: o.SetLocalPosition(v); break;
    case Property::PositionX: {
      // Reads the current position, not the captured one, so y and z keep what others wrote since
      // the start.
      Vec3 p = o.LocalPosition();
      p.x = v.x;
      o.SetLocalPosition(p);
      break;
    }
    case Property::Scale: o.SetLocalScale(v); break;
    case Property::Rotation: break;
  }
}

TweenSystem& Tweens(Engine& engine) {
  // Looking for an existing system first lets repeated calls share one id sequence and one shake
  // generator.
  if (auto* system = engine.GetSystem<TweenSystem>()) return *system;
  return engine.AddSystem(std::make_unique<TweenSystem>());
}

}  // namespace platform
