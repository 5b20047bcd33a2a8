#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once its target
// is destroyed, so singletons and designer-set fields never dangle.
#include <memory>

namespace platform {

// Owned by every scene object and component; expires when its owner is destroyed.
class LifeToken {
 public:
  std::weak_ptr<const void> Watch() const { return token_; }
  void Expire() { token_.reset(); }

 private:
  std::shared_ptr<const void> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) alive_ = target->Life().Watch();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return alive_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> alive_;
};

}  // namespace platform
