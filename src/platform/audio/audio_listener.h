#pragma once
// AudioListener: the ears of the scene, at its object's world position and facing its forward
// axis. The first active one is used. The volume of everything heard is not here but on the
// AudioSystem, since it is one setting for the whole process.
#include "platform/engine/component.h"

namespace platform {

class AudioListener : public Component {};

}  // namespace platform
