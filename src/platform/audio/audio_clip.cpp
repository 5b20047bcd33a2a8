/*
 * Reads a clip field from scene JSON, checking the name before storing it.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/clip_synth.h"
#include "platform/engine/engine.h"

namespace platform {

void FieldCodec<AudioClip>::Read(JsonView j, const FieldContext&, AudioClip& out) {
  if (j.is_null()) {
    out = AudioClip();
    return;
  }
  if (!j.is_string()) ThrowExpected("a clip name or null", j);
  const std::string name = j.get<std::string>();
  const Engine* engine = Engine::Current();
  const AudioSystem* system = engine ? engine->GetSystem<AudioSystem>() : nullptr;
  // HasClip also knows names given to AddClip, so such clips must be added before a scene naming
  // them is read.
  const bool known = system ? system->HasClip(name) : IsBuiltInClip(name);
  if (!known) {
    std::string list;
    if (system) {
      for (const auto& n : system->ClipNames()) list += (list.empty() ? "" : ", ") + n;
    } else {
      for (auto n : BuiltInClipNames()) list += (list.empty() ? "" : ", ") + std::string(n);
    }
    // out is still unchanged here, so a failed read leaves the previous clip.
    throw FieldError("no audio clip named '" + name + "' (known clips: " + list + ")");
  }
  out = AudioClip(name);
}

}  // namespace platform
