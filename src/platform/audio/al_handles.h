#pragma once
// Owning handles for OpenAL buffer and source names. They need the device's context current
// when made and freed, which AudioSystem guarantees by owning them after its device.
#include <AL/al.h>

#include <utility>

namespace platform {

template <void (*Gen)(ALsizei, ALuint*), void (*Delete)(ALsizei, const ALuint*)>
class AlName {
 public:
  AlName() = default;
  static AlName Make() {
    AlName name;
    Gen(1, &name.id_);
    return name;
  }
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

  ALuint Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  void Reset() {
    if (id_) Delete(1, &id_);
    id_ = 0;
  }
  ALuint id_ = 0;
};

using AlBuffer = AlName<alGenBuffers, alDeleteBuffers>;
using AlSource = AlName<alGenSources, alDeleteSources>;

}  // namespace platform
