// Save() of a 200-key store against a bare write-fsync-rename of the same bytes, same folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"

namespace {

// Times two loops in one per-process folder, which each benchmark creates on entry and deletes at
// its end, so neither meets the other's files. Fill supplies the keys for both: PreferenceSave
// calls it inside the timed loop before each Save, while BareWriteFsyncRename calls it once and
// rewrites the same serialized text.
std::filesystem::path BenchDir() {
  auto dir = std::filesystem::temp_directory_path() / ("cargohaul-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Level0IsLocked is 1 in round 1 and 0 in round 2, so consecutive rounds differ in all 200 keys.
void Fill(platform::PreferenceStore& store, int round) {
  for (int k = 0; k < 180; ++k) store.SetInt("Level" + std::to_string(k) + "IsLocked", (k + round) % 2);
  for (int k = 0; k < 20; ++k) store.SetString("Text" + std::to_string(k), "value " + std::to_string(round));
}

void PreferenceSave(benchmark::State& state) {
  const auto dir = BenchDir();
  platform::LogSink log;
  platform::PreferenceStore store(dir / "prefs.json", log);
  int round = 0;
  for (auto _ : state) {
    Fill(store, ++round);  // a change each time, or Save has nothing to write
    if (!store.Save()) state.SkipWithError("save failed");
  }
  std::filesystem::remove_all(dir);
}
// Wall time, because waiting for the disk uses hardly any CPU time.
BENCHMARK(PreferenceSave)->UseRealTime();

void BareWriteFsyncRename(benchmark::State& state) {
  const auto dir = BenchDir();
  platform::LogSink log;
  platform::PreferenceStore store(dir / "unused.json", log);
  Fill(store, 1);
  const std::string bytes = store.Serialize();
  const auto file = dir / "bare.json";
  const auto temp = dir / "bare.json.tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), file.c_str());
    // The file's fsync covers its contents; the rename is an entry in the folder, which needs its
    // own.
    const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(d);
    ::close(d);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BareWriteFsyncRename)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
