#pragma once
// Owning handles for OpenAL buffer and source names. They need the device's context current
// when made and freed, which AudioSystem guarantees by owning them after its device.
#include <utility>

namespace platform {

enum class AlKind { Buffer, Source };

template <AlKind K>
class AlName {
 public:
  AlName() = default;
  static AlName Make();  // empty when OpenAL has no more
  AlName(AlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  AlName& operator=(AlName&& other) noexcept {
    if (this != &other) {
      Reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  AlName(const AlName&) = delete;
  AlName& operator=(const AlName&) = delete;
  ~AlName() { Reset(); }

  unsigned Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  void Reset();
  unsigned id_ = 0;
};

using AlBuffer = AlName<AlKind::Buffer>;
using AlSource = AlName<AlKind::Source>;

// Defined beside the OpenAL calls (al_handles.cpp).
template <>
AlBuffer AlBuffer::Make();
template <>
void AlBuffer::Reset();
template <>
AlSource AlSource::Make();
template <>
void AlSource::Reset();

}  // namespace platform
