#pragma once
// AudioClip: a sound by name, as scene files and components hold it. The samples live in the
// AudioSystem, which makes the built-in clips at start-up and may be given more; an empty
// clip plays nothing.
#include <string>
#include <string_view>

#include "platform/engine/field_codec.h"

namespace platform {

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  bool Empty() const { return name_.empty(); }
  explicit operator bool() const { return !Empty(); }
  bool operator==(const AudioClip&) const = default;

 private:
  std::string name_;
};

// A scene names a clip with a string, or null for none. The name must be one the audio
// system knows (the built-in clips when no system is installed), so a typo fails the load.
template <>
struct FieldCodec<AudioClip> {
  static void Read(JsonView j, const FieldContext& context, AudioClip& out);
  static Json Write(const AudioClip& v) { return v.Empty() ? Json(nullptr) : Json(v.Name()); }
};

}  // namespace platform
