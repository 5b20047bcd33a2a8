/*
 * Checks that saved preferences come back with their types and that a file on disk is never left
 * half written or silently lost. A store is given a path and a log; Load reads the file, the
 * setters change values in memory, and Save writes them out. The tests then damage the file, make
 * writes fail, kill a saving process or run two at once, and look at the file, the folder and the
 * log. The crash tests start a separate program, because a process must die for them without
 * taking the test along.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "support/test_support.h"

// POSIX leaves this declaration to the program; it is passed on so that spawned children get this
// process's environment.
extern char** environ;

using namespace platform;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(PreferenceStore, KeepsTypedKeysAcrossASave) {
  TempDir dir;
  LogSink log;
  {
    PreferenceStore store(dir.Path() / "prefs.json", log);
    // The file does not exist yet. That is an ordinary first start, and the empty log at the end
    // of the test shows it is not reported.
    store.Load();
    EXPECT_FALSE(store.HasKey("Curreny"));
    EXPECT_EQ(store.GetInt("Curreny", 7), 7);
    store.SetInt("Curreny", 100);
    store.SetInt("Negative", -5);
    store.SetString("Gdpr", "ShowRelevant");
    // Quotes, a backslash and a non-ASCII letter, which must survive the escaping on the way out
    // and back.
    store.SetString("Quoted", "a \"b\" \\ ü");
    store.SetInt("Gone", 1);
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore store(dir.Path() / "prefs.json", log);
  store.Load();
  EXPECT_EQ(store.GetInt("Curreny"), 100);
  EXPECT_EQ(store.GetInt("Negative"), -5);
  EXPECT_EQ(store.GetString("Gdpr"), "ShowRelevant");
  EXPECT_EQ(store.GetString("Quoted"), "a \"b\" \\ ü");
  EXPECT_FALSE(store.HasKey("Gone"));
  // A key read as the other type gives the fallback.
  EXPECT_EQ(store.GetInt("Gdpr", 3), 3);
  EXPECT_EQ(store.GetString("Curreny", "x"), "x");
  EXPECT_TRUE(log.Lines().empty());
}

TEST(PreferenceStore, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Some of these are no JSON at all, others are well-formed JSON with the wrong contents.
  // 99999999999 is beyond the 2147483647 that a 32-bit int can hold.
  const std::pair<const char*, std::string> cases[] = {
      {"truncated", R"({"format": "cargohaul-prefs", "version": 1, "values": {"Curreny": 1)"},
      {"garbage", "\x01\x02not json"},
      {"empty", ""},
      {"wrong value type", R"({"format": "cargohaul-prefs", "version": 1, "values": {"Curreny": [1]}})"},
      {"out of range", R"({"format": "cargohaul-prefs", "version": 1, "values": {"Curreny": 99999999999}})"},
      {"another format", R"({"values": {}})"},
      {"format of another type", R"({"format": 1, "version": 1, "values": {}})"},
      {"version of another type", R"({"format": "cargohaul-prefs", "version": "1", "values": {}})"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    LogSink log;
    WriteFile(dir.Path() / "prefs.json", text);
    PreferenceStore store(dir.Path() / "prefs.json", log);
    store.Load();
    // Nothing is taken over from a file that fails partway.
    EXPECT_EQ(store.Size(), 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("damaged"), std::string::npos);
    int aside = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
      if (entry.path().filename().string().starts_with("prefs.json.damaged-")) {
        ++aside;
        EXPECT_EQ(ReadFile(entry.path()), text) << "kept byte for byte";
      }
    EXPECT_EQ(aside, 1);
    // Together with the copy found above, this shows the file was moved and not duplicated, so a
    // later save cannot replace it.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json")) << "never silently overwritten";
  }
}

TEST(PreferenceStore, FailedSaveKeepsTheOldFileAndIsTriedAgain) {
  TempDir dir;
  LogSink log;
  PreferenceStore store(dir.Path() / "prefs.json", log);
  store.SetInt("Curreny", 1);
  ASSERT_TRUE(store.Save());
  const std::string before = ReadFile(dir.Path() / "prefs.json");

  // A file size limit makes the write fail, even for root.
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the write
  // return an error that Save can report.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays, so the old value can be put back without
  // privileges.
  rlimit tiny = old_limit;
  tiny.rlim_cur = 8;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  store.SetInt("Curreny", 2);
  // Results are kept in variables and checked after the limit is lifted, because the limit holds
  // for every file this process writes.
  const bool saved = store.Save();
  store.SetInt("Curreny", 3);
  const bool saved_again = store.Save();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved_again);
  EXPECT_EQ(ReadFile(dir.Path() / "prefs.json"), before);
  // One line for each failed attempt: the second failure is reported as well.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].rfind("error: preferences not saved: cannot write", 0), 0u) << log.Lines()[0];
  EXPECT_EQ(log.Lines()[1].rfind("error: preferences not saved: cannot write", 0), 0u) << log.Lines()[1];
  EXPECT_TRUE(store.Dirty());
  EXPECT_TRUE(store.LastSaveError().has_value());
  for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename(), "prefs.json") << "a failed save leaves no temporary file";

  // No setter is called in between. The store is still dirty, so this writes the latest value, 3,
  // which was never saved.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.LastSaveError().has_value());
  EXPECT_EQ(log.Lines().back(), "preferences saved again to " + (dir.Path() / "prefs.json").string());
  PreferenceStore reread(dir.Path() / "prefs.json", log);
  reread.Load();
  EXPECT_EQ(reread.GetInt("Curreny"), 3);
}

TEST(PreferenceStore, APlantedLinkIsNeitherFollowedNorKept) {
  TempDir dir;
  TempDir elsewhere;
  const auto target = elsewhere.Path() / "precious";
  WriteFile(target, "precious");
  // A link stands at a temporary-looking name beside the preferences file; writing through it
  // would change the file in the other folder.
  std::filesystem::create_symlink(target, dir.Path() / "prefs.json.tmp");
  LogSink log;
  PreferenceStore store(dir.Path() / "prefs.json", log);
  store.SetInt("Curreny", 5);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(ReadFile(target), "precious");
  // The saved file must be a real file, not the link moved into place.
  EXPECT_FALSE(std::filesystem::is_symlink(dir.Path() / "prefs.json"));
  EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"Curreny\": 5"), std::string::npos);

  // What saves cut short leave behind goes, a link without what it points at.
  WriteFile(dir.Path() / "prefs.json.tmp-0123456789abcdef", "half a save");
  // Shares the prefix of the leftovers but is a directory, which the cleanup must pass over.
  std::filesystem::create_directory(dir.Path() / "prefs.json.tmp-folder");
  store.RemoveLeftovers();
  // symlink_status looks at the link itself. A plain exists() would follow it and answer for the
  // target.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.Path() / "prefs.json.tmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.json.tmp-0123456789abcdef"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json.tmp-folder")) << "not a file of ours";
  EXPECT_EQ(ReadFile(target), "precious");
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.json"));
}

TEST(PreferenceStore, ReadOnlyStoreWritesNothingAndLeavesADamagedFile) {
  TempDir dir;
  LogSink log;
  WriteFile(dir.Path() / "prefs.json", "{ torn");
  PreferenceStore store(dir.Path() / "prefs.json", log);
  // Set before Load, since loading a damaged file would otherwise move it aside.
  store.SetReadOnly("the data folder is in use by another game");
  store.Load();
  EXPECT_EQ(ReadFile(dir.Path() / "prefs.json"), "{ torn") << "only the folder's owner moves it aside";
  store.SetInt("Curreny", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(dir.Path() / "prefs.json"), "{ torn");
  EXPECT_EQ(log.Lines().back(), "error: preferences not saved: the data folder is in use by another game");
}

namespace {

// Reads the file itself and uses LoadText, because Load would move a damaged file aside and
// disturb what is being watched. The result is -1 when the text is refused or has no counter,
// which also covers a file that is not there yet.
int StoredCounter(const std::filesystem::path& file) {
  LogSink quiet;
  PreferenceStore store(file, quiet);
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return store.LoadText(ss.str()) ? -1 : store.GetInt("counter", -1);
}

}  // namespace

TEST(PreferenceStore, KilledMidSaveLeavesTheOldOrTheNewFile) {
  TempDir dir;
  const auto file = dir.Path() / "prefs.json";
  // A fixed seed gives the same series of delays on each run, though the moment a kill lands still
  // varies with the machine.
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delay_us(0, 15000);
  int previous = 0;
  int saves_seen = 0;
  for (int round = 0; round < 200; ++round) {
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>(PREFS_CRASH_CHILD), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PREFS_CRASH_CHILD, nullptr, nullptr, argv, environ), 0);
    // Kill at a random moment of the saving loop, not while the child is still starting.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A counter above the last round's shows that this child has finished a save. In the first
    // round a missing file reads as -1, which is not above 0, so the wait goes on.
    while (StoredCounter(file) <= previous && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that exited by itself is not reported as signalled, so this tells a kill from a
    // child that gave up.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;

    ASSERT_TRUE(std::filesystem::exists(file));
    LogSink log;
    PreferenceStore store(file, log);
    store.Load();
    // The front line is only read when the check fails, and then the log has one.
    ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front();
    const int counter = store.GetInt("counter", -1);
    ASSERT_GE(counter, previous) << "round " << round << " went back in time";
    // All 200 keys and the text must carry the counter's number: at 12, each key is 12 and the
    // text is "value 12". A file mixed from two saves would differ somewhere.
    for (int k = 0; k < 200; ++k)
      ASSERT_EQ(store.GetInt("key" + std::to_string(k), -1), counter) << "round " << round << " mixed saves";
    ASSERT_EQ(store.GetString("text"), "value " + std::to_string(counter));
    if (counter > previous) ++saves_seen;
    previous = counter;
  }
  // Of 200 rounds, at most 9 may end without a new save, for instance when the wait runs out on a
  // slow machine.
  EXPECT_GT(saves_seen, 190) << "each round should have saved before it was killed";
}

TEST(PreferenceStore, TwoWritersOnOneFileNeverTearIt) {
  // Two stores (no lock between them) saving one file in a loop, read all the while.
  TempDir dir;
  const auto file = dir.Path() / "prefs.json";
  const std::string path = file.string();
  pid_t pids[2] = {};
  for (pid_t& pid : pids) {
    char* argv[] = {const_cast<char*>(PREFS_CRASH_CHILD), const_cast<char*>(path.c_str()), nullptr};
    ASSERT_EQ(posix_spawn(&pid, PREFS_CRASH_CHILD, nullptr, nullptr, argv, environ), 0);
  }
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Reading starts once the file exists; before that, its absence would count as a bad read.
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  int reads = 0;
  int bad_reads = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until) {
    ++reads;
    // -1 means the text did not load or held no counter, so one torn read is enough to fail the
    // test.
    if (StoredCounter(file) < 0) ++bad_reads;
  }
  int stopped_by_themselves = 0;
  for (pid_t pid : pids) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Both children should still be saving when the kill arrives.
    if (!WIFSIGNALED(status)) ++stopped_by_themselves;
  }
  EXPECT_EQ(bad_reads, 0) << "of " << reads << " reads";
  EXPECT_EQ(stopped_by_themselves, 0) << "a save failed";
  // Guards against a pass that rests on hardly any reads.
  EXPECT_GT(reads, 100);
}

TEST(PreferenceStore, DataDirFollowsXdg) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may not stay valid once setenv changes the variable.
  // Later only its being null or not is used.
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/xdg-data/cargohaul"));
  unsetenv("XDG_DATA_HOME");
  // Keeps HOME as it is, or gives it a value when unset, so the fallback path has a base to build
  // on.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(DefaultDataDir(), std::filesystem::path(std::getenv("HOME")) / ".local/share/cargohaul");
  // If the variable was unset at the start, the unsetenv above has already restored that state.
  if (old_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
