#pragma once
// Script commands of the autoplay (docs/scripts.md):
//   play-level MODE:N [TRUCK [TRAILER]] [on-foot]   select a level and rig as the menu would, load it
//   autoplay [TIMEOUT]                             play the loaded level to its end; holds if it completes
//   prove-levels MODE RIG [LEVEL...]               the level proof (level_proof.h)
namespace platform {
class ScriptRunner;
}

void AddAutoplayScriptCommands(platform::ScriptRunner& runner);
