#pragma once
// Routines: multi-frame behaviour written as C++20 coroutines and owned by a component.
//
//   Routine Blink() {
//     while (true) { Toggle(); co_await WaitSeconds{0.5}; }
//   }
//   StartRoutine(Blink());
//
// Starting a routine runs its first step at once; the engine resumes it once per frame when
// its wait is over. A routine stops when its owner is destroyed or its object deactivated.
// Pass coroutine parameters by value: a reference parameter dangles after the first step.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/time.h"

namespace platform {

class Component;

// Resume on the next frame.
struct NextFrame {};
// Resume once this much scaled time has passed; stands still while the time scale is 0.
struct WaitSeconds {
  double seconds;
};
// Resume once this much real time has passed, whatever the time scale.
struct WaitRealSeconds {
  double seconds;
};
// Resume on the first frame on which the condition holds (tested once per frame).
// g++ 12 destroys a temporary in a co_await operand twice when it has a destructor, so a
// WaitUntil must be named first:   WaitUntil ready{[this] { return loaded; }};  co_await ready;
struct WaitUntil {
  std::function<bool()> condition;
};

// Names a started routine: to stop it, or to co_await its end.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routine {
 public:
  using Wait = std::variant<std::monostate, NextFrame, WaitSeconds, WaitRealSeconds, WaitUntil, RoutineHandle>;

  struct promise_type {
    Wait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    template <class W>
      requires std::is_constructible_v<Wait, W> && std::is_trivially_destructible_v<W>
    std::suspend_always await_transform(W w) {
      wait = w;
      return {};
    }
    std::suspend_always await_transform(WaitUntil& w) {
      wait = w;
      return {};
    }
    template <class W>
      requires std::is_same_v<W, WaitUntil>
    std::suspend_always await_transform(W&&) {
      static_assert(!std::is_same_v<W, W>, "name the WaitUntil first: WaitUntil w{...}; co_await w;");
      return {};
    }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// Owns every running routine of an engine and resumes them once per frame.
class RoutineScheduler {
 public:
  RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Component& owner, Routine routine, const TimeState& time);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const;

  // Resumes every routine whose wait is over; called once per frame by the loop.
  void ResumeDue(const TimeState& time);

 private:
  struct Entry;
  void Step(Entry& entry, const TimeState& time);
  bool Due(const Entry& entry, const TimeState& time) const;
  void Sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t next_id_ = 1;
  int resuming_ = 0;
};

}  // namespace platform
