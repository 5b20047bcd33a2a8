#pragma once
// The command line of cargohaul.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::string> script;
  std::filesystem::path data_dir;     // empty: the XDG default
  std::filesystem::path content_dir;  // empty: found next to the source tree or the working folder
  std::string scene = "Loading";
  std::optional<std::string> level;  // "Hill:3": straight into that level (through the loading scene's singletons)
  int truck = 1;
  int trailer = 1;
  bool on_foot = false;
  bool autoplay = false;  // the level's autopilot plays every level that loads
  std::optional<std::string> record;  // write the session's inputs to this script
  std::optional<long long> frames;    // stop after this many frames
  std::optional<std::string> screenshot;
  std::optional<std::string> log_file;
  bool verbose = false;  // echo log lines to stderr
  std::optional<std::string> ad_fill;  // "always", "never", "chance=P[,seed=S][,latency=SECONDS]"
  bool fullscreen = false;
  std::optional<std::pair<int, int>> window_size;  // --window-size WxH
  std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
};

// Parses argv; returns an error text on a bad command line.
std::optional<std::string> ParseAppOptions(int argc, char** argv, AppOptions& out);
const char* AppUsage();
// Checks the paths the command line names (a script that is a file, a log that can be
// written, a data folder that is a folder); returns what is wrong with the first bad one.
std::optional<std::string> CheckAppPaths(const AppOptions& options);
