/*
 * Runs coroutines step by step on behalf of the components that own them. Start stores an entry
 * and steps it at once; afterwards ResumeDue, called once per frame, asks Due whether the wait
 * left in the promise is over and calls Step again. Stopping only marks an entry, and Sweep later
 * erases it along with its coroutine frame. The resuming_ count holds Sweep back while a routine
 * is executing, so routines may start or stop others, or themselves, from inside a step.
 */
#include "platform/engine/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/engine/component.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
  // Game logic throws no exceptions; one escaping a routine is a programming fault.
  std::fputs("fatal: exception escaped a routine\n", stderr);
  std::terminate();
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

struct RoutineScheduler::Entry {
  std::uint64_t id = 0;
  const Component* owner = nullptr;
  // Tells whether owner may still be dereferenced; the raw pointer alone cannot.
  std::weak_ptr<const void> owner_alive;
  Routine routine;
  // Measured on the scaled or the real clock, depending on the wait, and meaningful only for the
  // two timed waits.
  Micros deadline = 0;
  std::int64_t step_frame = 0;  // frame of the last step
  bool stopped = false;
  bool running = false;
  bool done = false;
};

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, const TimeState& time) {
  auto entry = std::make_unique<Entry>(Entry{next_id_++, &owner, owner.Life().Watch(), std::move(routine)});
  // The reference outlives growth of entries_ because the vector holds pointers: the step below
  // may start more routines and reallocate it.
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  Step(e, time);
  return RoutineHandle{e.id};
}

void RoutineScheduler::Step(Entry& e, const TimeState& time) {
  auto handle = e.routine.handle_;
  // Clears the previous wait, so a finished one is not mistaken for what the coroutine asks for
  // next.
  handle.promise().wait = std::monostate{};
  e.running = true;
  // A count rather than a flag, because a routine that starts another runs a step inside its own.
  ++resuming_;
  handle.resume();
  --resuming_;
  e.running = false;
  e.step_frame = time.FrameCount();
  if (handle.done()) {
    e.done = true;
    return;
  }
  const auto& wait = handle.promise().wait;
  // The wait counts from the clock at this step: WaitSeconds{0.5} reached at 2 s of scaled time is
  // due on the first frame at or after 2.5 s.
  if (auto* w = std::get_if<WaitSeconds>(&wait)) e.deadline = time.ScaledNow() + SecondsToMicros(w->seconds);
  if (auto* w = std::get_if<WaitRealSeconds>(&wait)) e.deadline = time.RealNow() + SecondsToMicros(w->seconds);
}

bool RoutineScheduler::Due(const Entry& e, const TimeState& time) const {
  if (e.step_frame >= time.FrameCount()) return false;  // at most one step per frame
  const auto& wait = e.routine.handle_.promise().wait;
  // A WaitUntil with no condition is due at once, and so is a wait on a routine that has ended,
  // was stopped or was already swept.
  return std::visit(
      [&](const auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, WaitSeconds>) return time.ScaledNow() >= e.deadline;
        else if constexpr (std::is_same_v<W, WaitRealSeconds>) return time.RealNow() >= e.deadline;
        else if constexpr (std::is_same_v<W, WaitUntil>) return !w.condition || w.condition();
        else if constexpr (std::is_same_v<W, RoutineHandle>) return !IsRunning(w);
        else return true;  // NextFrame, or a bare co_await
      },
      wait);
}

void RoutineScheduler::ResumeDue(const TimeState& time) {
  // Routines started during this pass are appended and wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || e.done) continue;
    // The token is tested first, since owner may point at a freed component once it has expired.
    if (e.owner_alive.expired() || e.owner->IsDestroyPending()) {
      e.stopped = true;
      continue;
    }
    if (Due(e, time)) Step(e, time);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (resuming_ > 0) return;  // a routine is on the stack; its frame must stay
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return (e->stopped || e->done) && !e->running; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e->id == handle.id) e->stopped = true;
  Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  // Called for every component a scene change frees: most own no routine.
  bool stopped = false;
  // Only the owner's address is compared, so nothing is read through the stored pointer.
  for (auto& e : entries_)
    if (e->owner == &owner) stopped = e->stopped = true;
  if (stopped) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  // Ids are handed out from 1 upwards, so a default handle with id 0 matches no entry and counts
  // as not running.
  for (auto& e : entries_)
    if (e->id == handle.id) return !e->stopped && !e->done;
  return false;
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped && !e->done; }));
}

}  // namespace platform
