#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "support/test_support.h"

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
    store.Load();
    EXPECT_FALSE(store.HasKey("Curreny"));
    EXPECT_EQ(store.GetInt("Curreny", 7), 7);
    store.SetInt("Curreny", 100);
    store.SetInt("Negative", -5);
    store.SetString("Gdpr", "ShowRelevant");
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

  // A folder where the temporary file goes makes the write fail, even for root.
  std::filesystem::create_directories(dir.Path() / "prefs.json.tmp/blocker");
  store.SetInt("Curreny", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(ReadFile(dir.Path() / "prefs.json"), before);
  EXPECT_NE(log.Lines().back().find("not saved"), std::string::npos);
  EXPECT_TRUE(store.Dirty());

  std::filesystem::remove_all(dir.Path() / "prefs.json.tmp");
  EXPECT_TRUE(store.Save());
  PreferenceStore reread(dir.Path() / "prefs.json", log);
  reread.Load();
  EXPECT_EQ(reread.GetInt("Curreny"), 2);
}

namespace {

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
    while (StoredCounter(file) <= previous && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself in round " << round;

    ASSERT_TRUE(std::filesystem::exists(file));
    LogSink log;
    PreferenceStore store(file, log);
    store.Load();
    ASSERT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front();
    const int counter = store.GetInt("counter", -1);
    ASSERT_GE(counter, previous) << "round " << round << " went back in time";
    for (int k = 0; k < 200; ++k)
      ASSERT_EQ(store.GetInt("key" + std::to_string(k), -1), counter) << "round " << round << " mixed saves";
    ASSERT_EQ(store.GetString("text"), "value " + std::to_string(counter));
    if (counter > previous) ++saves_seen;
    previous = counter;
  }
  EXPECT_GT(saves_seen, 190) << "each round should have saved before it was killed";
}

TEST(PreferenceStore, DataDirFollowsXdg) {
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  EXPECT_EQ(DefaultDataDir(), std::filesystem::path("/tmp/xdg-data/cargohaul"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(DefaultDataDir(), std::filesystem::path(std::getenv("HOME")) / ".local/share/cargohaul");
  if (old_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}
