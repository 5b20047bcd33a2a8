#pragma once
// Helpers shared by the tests: a temporary data folder, an engine on the simulated clock,
// and the paths of the source and build trees.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/engine.h"

namespace testing_support {

// The content/ folder of the source tree.
std::filesystem::path ContentDir();
// The build tree (for the built executables).
std::filesystem::path BinaryDir();

// A fresh folder under the system temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes text to a file, making its folder.
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);

// Runs a shell command line and collects its stdout and stderr.
struct CommandResult {
  int status;  // the exit status, or -1 when it did not exit normally
  std::string output;
};
CommandResult RunCommand(const std::string& command_line);

// Runs the built game with arguments (quoted for the shell), headless-safe drivers set.
CommandResult RunGame(const std::string& executable, const std::string& args);

// An engine on a temporary data folder, ticked at a fixed 1/60 s.
class EngineHarness {
 public:
  // content: the content folder (defaults to the source tree's).
  explicit EngineHarness(std::filesystem::path content = ContentDir());
  platform::Engine& engine() { return *engine_; }
  const std::filesystem::path& DataDir() const { return data_.Path(); }

  static constexpr platform::Micros kFrame = 16667;
  void Frames(int count);
  void Seconds(double seconds);
  // A new engine on the same data folder, as after a restart.
  void Restart();

 private:
  TempDir data_;
  std::filesystem::path content_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
