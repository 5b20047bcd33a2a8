#pragma once
// Script commands of the autoplay (docs/scripts.md):
//   play-level MODE LEVEL [TRUCK [TRAILER]]   select a level and rig as the menu would and load it
//   autoplay [TIMEOUT]                        play the loaded level to its end; holds when it completes
namespace platform {
class ScriptRunner;
}

void AddAutoplayScriptCommands(platform::ScriptRunner& runner);
