#pragma once
// AudioMixerGroup: a volume that the sources routed to it share. Groups nest through the scene
// hierarchy: a group's volume is multiplied by those of the groups on its parent objects, so
// "Master/Effects/Engine" is three objects with a group each.
#include "platform/engine/component.h"

namespace platform {

class AudioMixerGroup : public Component {
 public:
  float volume = 1.0f;  // 0 to 1
  bool mute = false;

  float EffectiveVolume() const;
};

}  // namespace platform
