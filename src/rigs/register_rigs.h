#pragma once
// The game's rigs as prefabs: "rigs/<Name>" (driven) and "rigs/<Name>/display" (showroom), built
// from <content>/vehicles/rigs.json the first time a scene names one.
#include "rigs/rig_builder.h"

namespace platform {
class Engine;
}

namespace rigs {

// The tags and names the game's code looks for on its rigs.
RigNames GameRigNames();

void RegisterRigPrefabs(platform::Engine& engine);

}  // namespace rigs
