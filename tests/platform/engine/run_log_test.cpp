// The run logs kept for bug reports, and the time stamps on file lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/run_log.h"
#include "support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

// Links are skipped because latest.log has the same extension and would be counted as a run.
// Directory order is unspecified, so the names are sorted; the tests rely on name order being
// start order.
std::vector<std::string> RunLogs(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".log" && !e.is_symlink()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunLog, KeepsTheNewestFewAndPointsLatestAtTheNewOne) {
  TempDir state;
  const fs::path folder = state.Path() / "cargohaul";
  const auto start = std::chrono::system_clock::from_time_t(1767225600);  // a fixed moment
  fs::path last;
  for (int run = 0; run < 7; ++run) {
    // The start time is passed in, an hour apart per run, so the order does not depend on the
    // clock. With seven runs and a limit of three, runs 4, 5 and 6 remain.
    platform::RunLogFile log = platform::PrepareRunLog(folder, 3, start + std::chrono::hours(run));
    ASSERT_TRUE(log.problem.empty()) << log.problem;
    // The text identifies the run, so the checks below need not know how the files are named.
    WriteFile(log.path, "run " + std::to_string(run) + "\n");
    last = log.path;
  }
  const auto kept = RunLogs(folder);
  ASSERT_EQ(kept.size(), 3u);
  // The oldest went; the three newest stayed, in start order.
  EXPECT_EQ(ReadFile(folder / kept[0]), "run 4\n");
  EXPECT_EQ(ReadFile(folder / kept[2]), "run 6\n");
  // The link holds a bare file name, which resolves relative to the folder the link is in.
  EXPECT_EQ(fs::read_symlink(folder / "latest.log"), last.filename());
  EXPECT_EQ(ReadFile(folder / "latest.log"), "run 6\n");
}

TEST(RunLog, LeavesOtherFilesAlone) {
  TempDir state;
  WriteFile(state.Path() / "notes.txt", "mine");
  WriteFile(state.Path() / "other.log", "mine too");
  for (int run = 0; run < 3; ++run) {
    auto log = platform::PrepareRunLog(state.Path(), 1, std::chrono::system_clock::from_time_t(1767225600 + run));
    WriteFile(log.path, "x");
  }
  EXPECT_EQ(ReadFile(state.Path() / "notes.txt"), "mine");
  EXPECT_EQ(ReadFile(state.Path() / "other.log"), "mine too");
  EXPECT_EQ(RunLogs(state.Path()).size(), 2u);  // other.log and the one run log
}

TEST(RunLog, AFolderThatCannotBeMadeIsSaid) {
  TempDir state;
  // A regular file as the parent makes creating the folder fail for every user, even one whom
  // permissions would not stop.
  WriteFile(state.Path() / "file", "in the way");
  platform::RunLogFile log = platform::PrepareRunLog(state.Path() / "file" / "cargohaul", 5);
  EXPECT_TRUE(log.path.empty());
  EXPECT_NE(log.problem.find("cannot make"), std::string::npos) << log.problem;
}

// Sets environment variables for one test and puts them back after it.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. An empty optional records that the variable was not set.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() {
    // Newest first, since a variable may be set twice. XDG_STATE_HOME has two entries in the test
    // below: the later one holds "/state/here", the earlier one the value from before the test,
    // which must be written last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(RunLog, XdgFoldersFollowTheEnvironment) {
  ScopedEnv env;
  env.Set("XDG_STATE_HOME", "/state/here");
  env.Set("XDG_CONFIG_HOME", "relative/is/ignored");
  env.Set("HOME", "/home/player");
  EXPECT_EQ(platform::DefaultStateDir(), fs::path("/state/here/cargohaul"));
  EXPECT_EQ(platform::DefaultConfigDir(), fs::path("/home/player/.config/cargohaul"));
  env.Set("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(platform::DefaultStateDir(), fs::path("/home/player/.local/state/cargohaul"));
}

TEST(LogSink, FileLinesCarryTheTimeAndMemoryLinesStayPlain) {
  TempDir dir;
  platform::LogSink log;
  ASSERT_TRUE(log.SetFile((dir.Path() / "extra.log").string()));
  ASSERT_TRUE(log.SetRunFile((dir.Path() / "run.log").string()));
  log.Write("Awake Called");
  log.Error("no such scene");
  EXPECT_TRUE(log.Contains("Awake Called"));
  // "2026-12-25 13:04:05.123 " in front: digits where the pattern has 9.
  auto stamped = [](const std::string& line, const std::string& rest) {
    const std::string pattern = "9999-99-99 99:99:99.999 ";
    // The length is compared first, so the loop cannot index past the line. The stamp is 24
    // characters, so "Awake Called" must give a line of exactly 36.
    if (line.size() != pattern.size() + rest.size() || line.substr(pattern.size()) != rest) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
      if (pattern[i] == '9' ? !std::isdigit(static_cast<unsigned char>(line[i])) : line[i] != pattern[i]) return false;
    return true;
  };
  // Both files are open at once and must receive the same two lines in the same order.
  for (const char* file : {"extra.log", "run.log"}) {
    std::istringstream text(ReadFile(dir.Path() / file));
    std::string first, second;
    std::getline(text, first);
    std::getline(text, second);
    EXPECT_TRUE(stamped(first, "Awake Called")) << first;
    EXPECT_TRUE(stamped(second, "error: no such scene")) << second;
  }
}

}  // namespace
