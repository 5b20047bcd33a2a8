/*
 * Gives tests throwaway folders, whole-file reads and writes, shell runs of the built program, and
 * an engine advanced in fixed steps. EngineHarness owns a TempDir for the engine's data and
 * rebuilds the engine over it, so saved preferences outlive one engine but not the harness.
 * RunGame only puts the command line together; RunCommand runs it and collects the result.
 */
#include "support/test_support.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("CARGOHAUL_CONTENT_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(CARGOHAUL_TEST_CONTENT_DIR);
}

std::filesystem::path BinaryDir() {
  const char* dir = std::getenv("CARGOHAUL_BINARY_DIR");
  return dir ? std::filesystem::path(dir) : std::filesystem::path(CARGOHAUL_TEST_BINARY_DIR);
}

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / ("cargohaul-test-" + std::to_string(rd()));
    // False means the name is already taken, so the loop draws another number; the folder kept is
    // one this object made itself.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

CommandResult RunCommand(const std::string& command_line) {
  const std::string command = command_line + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

CommandResult RunGame(const std::string& executable, const std::string& args) {
  // The runs' own logs go to a shared scratch folder unless a test names one.
  const std::string state = std::getenv("XDG_STATE_HOME") ? "" : "XDG_STATE_HOME=" +
      (std::filesystem::temp_directory_path() / "cargohaul-test-state").string() + " ";
  return RunCommand("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " + state + executable + " " + args);
}

EngineHarness::EngineHarness(std::filesystem::path content) : content_(std::move(content)) { Restart(); }

void EngineHarness::Restart() {
  // Save first, then destroy, then build: the new engine uses the same data folder. The
  // constructor's call has no engine yet. References into the old engine dangle afterwards.
  if (engine_) engine_->Prefs().Save();
  engine_.reset();
  engine_ = std::make_unique<platform::Engine>(platform::EngineOptions{content_, data_.Path(), false});
}

void EngineHarness::Frames(int count) {
  for (int i = 0; i < count; ++i) engine_->Tick(kFrame);
}

void EngineHarness::Seconds(double seconds) {
  // Rounds to the nearest frame: 0.2 s is 200000 / 16667 + 0.5 = 12.4998, cut to 12.
  Frames(static_cast<int>(seconds * 1e6 / kFrame + 0.5));
}

}  // namespace testing_support
