// Plays the menu as a new player would, through the game's own executable and script runner:
// consent, the showroom, videos for coins, a purchase, Offroad level 1, the level scene.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace {

struct RunResult {
  int status;
  std::string output;
};

RunResult RunGame(const std::string& args) {
  const std::string command =
      std::string("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ") + CARGOHAUL_EXECUTABLE + " " + args + " 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(NewPlayer, GoesFromFirstStartToTheLevel) {
  testing_support::TempDir data;
  const RunResult run = RunGame("--headless --ad-fill always --data-dir " + data.Path().string() + " --script " +
                            NEW_PLAYER_SCRIPT);
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string prefs = testing_support::ReadFile(data.Path() / "prefs.json");
  EXPECT_NE(prefs.find("\"Truck2IsLocked\": 0"), std::string::npos) << "the purchase is on disk:\n" << prefs;
}

}  // namespace
