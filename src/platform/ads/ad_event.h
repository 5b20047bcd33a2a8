#pragma once
// AdEvent: a list of handlers that an ad object calls when something happens to it.
// Subscribe returns a Subscription; the handler stays attached while the Subscription lives,
// so a component that keeps its Subscriptions as members can never be called after it is gone.
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<bool> attached) : attached_(std::move(attached)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Cancel();
      attached_ = std::move(other.attached_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Cancel(); }

  void Cancel() {
    if (auto flag = attached_.lock()) *flag = false;
    attached_.reset();
  }
  bool Attached() const {
    auto flag = attached_.lock();
    return flag && *flag;
  }

 private:
  std::weak_ptr<bool> attached_;
};

template <class... Args>
class AdEvent {
 public:
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
    auto slot = std::make_shared<Slot>(Slot{std::move(handler), std::make_shared<bool>(true)});
    slots_.push_back(slot);
    return Subscription(slot->attached);
  }

  // Calls the attached handlers in subscription order. Handlers may subscribe or cancel
  // during the call; new ones are called from the next Raise on.
  void Raise(Args... args) {
    const auto slots = slots_;
    for (const auto& slot : slots)
      if (*slot->attached) slot->handler(args...);
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !*s->attached; });
  }

  std::size_t HandlerCount() const {
    std::size_t n = 0;
    for (const auto& slot : slots_) n += *slot->attached ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    std::function<void(Args...)> handler;
    std::shared_ptr<bool> attached;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace platform
