#pragma once
// The first lines of every run's log: what a bug report needs to know about this run.
#include <filesystem>

#include "app_options.h"

namespace platform {
class Engine;
}

// Version, how the game was started and every path it uses. The renderer, the audio device and
// the gamepads add their own lines as they start.
void LogStartupRecord(platform::Engine& engine, const AppOptions& options, const std::filesystem::path& run_log);
