/*
 * Picks the state and config folders from the environment and readies a log folder for one run.
 * Old logs are pruned first, then the new name is built and latest.log is repointed. Only a folder
 * that cannot be made yields a problem text; a failed removal or link still returns the new path.
 * Nothing here creates the log, so latest.log names a file that exists once the caller opens it.
 */
#include "platform/engine/run_log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kPrefix = "cargohaul-";
constexpr std::string_view kSuffix = ".log";

// An XDG value counts only when it is absolute; a relative one falls through to HOME, and an empty
// HOME to the working directory.
std::filesystem::path XdgDir(const char* variable, const char* fallback) {
  if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::filesystem::path(xdg) / "cargohaul";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / fallback / "cargohaul";
  return std::filesystem::current_path() / ".cargohaul-state";
}

bool IsRunLog(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

}  // namespace

std::filesystem::path DefaultStateDir() { return XdgDir("XDG_STATE_HOME", ".local/state"); }
std::filesystem::path DefaultConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

RunLogFile PrepareRunLog(const std::filesystem::path& folder, int keep, std::chrono::system_clock::time_point start) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return {{}, "cannot make " + folder.string() + ": " + ec.message()};

  // Names sort by start time: the oldest come first.
  std::vector<fs::path> old;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && !entry.is_symlink(ec) && IsRunLog(entry.path())) old.push_back(entry.path());
  std::sort(old.begin(), old.end());
  // With keep 5 and 7 old logs, room is 4 and the loop stops at i = 3: the three oldest go, and
  // the new file makes five.
  const std::size_t room = static_cast<std::size_t>(std::max(keep - 1, 0));
  for (std::size_t i = 0; i + room < old.size(); ++i) fs::remove(old[i], ec);

  const std::time_t seconds = std::chrono::system_clock::to_time_t(start);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const fs::path file = folder / (std::string(kPrefix) + stamp + "-" + std::to_string(::getpid()) + std::string(kSuffix));

  const fs::path latest = folder / "latest.log";
  const fs::path link = folder / (".latest.log." + std::to_string(::getpid()));
  fs::remove(link, ec);
  fs::create_symlink(file.filename(), link, ec);
  if (!ec) fs::rename(link, latest, ec);  // replaces the old link in one step
  if (ec) fs::remove(link, ec);
  return {file, {}};
}

}  // namespace platform
