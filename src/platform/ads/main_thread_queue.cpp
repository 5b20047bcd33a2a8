/*
 * Collects callbacks under a mutex and runs them on the owner thread in posting order.
 */
#include "platform/ads/main_thread_queue.h"

#include <stdexcept>

namespace platform {

void MainThreadQueue::Post(std::function<void()> event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

std::size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

std::size_t MainThreadQueue::DeliverAll() {
  if (!OnOwnerThread()) throw std::logic_error("ad events may only be delivered on the main thread");
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue under the lock; handlers then run unlocked and can call Post
    // without a deadlock.
    batch.swap(events_);
  }
  for (auto& event : batch) event();
  return batch.size();
}

}  // namespace platform
