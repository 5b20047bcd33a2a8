#pragma once
// The log files of the last runs, kept for bug reports under the state folder
// ($XDG_STATE_HOME/cargohaul, else ~/.local/state/cargohaul): one file per run named by its
// start time and process, the newest few kept, and latest.log pointing at the newest.
#include <chrono>
#include <filesystem>
#include <string>

namespace platform {

// $XDG_STATE_HOME/cargohaul, else ~/.local/state/cargohaul.
std::filesystem::path DefaultStateDir();
// $XDG_CONFIG_HOME/cargohaul, else ~/.config/cargohaul.
std::filesystem::path DefaultConfigDir();

struct RunLogFile {
  std::filesystem::path path;  // empty when the folder cannot be used
  std::string problem;         // why not
};

// Makes the folder, removes the oldest run logs so that with the new one `keep` remain, and
// names the new one (the caller opens it). latest.log is pointed at it.
RunLogFile PrepareRunLog(const std::filesystem::path& folder, int keep,
                         std::chrono::system_clock::time_point start = std::chrono::system_clock::now());

}  // namespace platform
