#pragma once
// The script runner's built-in commands beyond the core ones, by what they reach.
#include <string>

#include "platform/script/script_runner.h"

namespace platform {

class PreferenceStore;

// expect-field, expect-no-log, expect-saved-key, call, set-time-scale.
void AddEngineCommands(ScriptRunner& runner);
// expect-opened, expect-playing, expect-silent, expect-ad-request.
void AddOutsideCommands(ScriptRunner& runner);

// Whether the store holds KEY with the script's VALUE (an int when the stored value is one).
ScriptRunner::Result CompareStoredKey(const PreferenceStore& store, const std::string& key, const std::string& want);

}  // namespace platform
