#pragma once
// The hand-over of ad events to the game: anything may post, only the thread that made the
// queue (the engine's main thread) delivers, once per frame. An event posted while a delivery
// runs waits for the next one, so a handler that starts more work cannot loop within a frame.
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class MainThreadQueue {
 public:
  MainThreadQueue() : owner_(std::this_thread::get_id()) {}
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;

  // Safe from any thread.
  void Post(std::function<void()> event);
  std::size_t Pending() const;

  // Runs the events posted before this call, in order. Throws std::logic_error when called
  // off the owning thread. Returns how many ran.
  std::size_t DeliverAll();

  bool OnOwnerThread() const { return std::this_thread::get_id() == owner_; }

 private:
  const std::thread::id owner_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> events_;
};

}  // namespace platform
