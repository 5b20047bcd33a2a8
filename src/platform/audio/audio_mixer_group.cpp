/*
 * Works out a mixer group's volume through the scene hierarchy.
 */
#include "platform/audio/audio_mixer_group.h"

#include <algorithm>

#include "platform/engine/scene_object.h"

namespace platform {

float AudioMixerGroup::EffectiveVolume() const {
  float v = 1.0f;
  // Begins at its own object: 0.5 under a parent's 0.8 gives 0.4.
  for (const SceneObject* o = &Object(); o; o = o->Parent())
    for (const auto* group : o->GetComponents<AudioMixerGroup>()) v *= group->mute ? 0.0f : std::clamp(group->volume, 0.0f, 1.0f);
  return v;
}

}  // namespace platform
