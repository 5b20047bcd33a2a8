#pragma once
// Where the game's content/ is: the command line, the environment, the installed data folder
// beside the executable, or the source tree of a build that was never installed.
#include <filesystem>
#include <vector>

struct ContentSearch {
  std::filesystem::path flag;        // --content-dir
  std::filesystem::path env;         // $CARGOHAUL_CONTENT_DIR
  std::filesystem::path executable;  // this program, as the system started it
};

// The folders tried, in order. The first that holds scenes/ wins (an explicit one always).
std::vector<std::filesystem::path> ContentCandidates(const ContentSearch& search);
std::filesystem::path FindContentDir(const ContentSearch& search);

// The running program's own path (empty when the system does not say).
std::filesystem::path ThisExecutable();
