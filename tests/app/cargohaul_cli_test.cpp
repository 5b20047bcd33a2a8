#include <gtest/gtest.h>

#include "support/test_support.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

using RunResult = testing_support::CommandResult;
RunResult RunGame(const std::string& args) { return testing_support::RunGame(CARGOHAUL_EXECUTABLE, args); }

}  // namespace

TEST(Cli, FirstAndSecondStartOnAnEmptyDataFolder) {
  TempDir data;
  TempDir scripts;
  WriteFile(scripts.Path() / "first.script", "wait 1\nexpect-key Curreny 100\nexpect-key GameStartCount 1\n");
  WriteFile(scripts.Path() / "second.script", "wait 1\nexpect-key GameStartCount 2\nexpect-key Curreny 100\n");
  const std::string common = " --headless --data-dir " + data.Path().string() + " --script ";

  RunResult first = RunGame(common + (scripts.Path() / "first.script").string());
  EXPECT_EQ(first.status, 0) << first.output;
  RunResult second = RunGame(common + (scripts.Path() / "second.script").string());
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_NE(ReadFile(data.Path() / "prefs.json").find("\"GameStartCount\": 2"), std::string::npos)
      << "the orderly exit saved the start counter";
}

TEST(Cli, AFailingExpectationExitsOneAndNamesTheLine) {
  TempDir data;
  TempDir scripts;
  const auto script = scripts.Path() / "fail.script";
  WriteFile(script, "wait 0.2\nexpect-key Curreny 100\nexpect-key Curreny 5\n");
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --script " + script.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(script.string() + ":3: expect-key: Curreny is 100, expected 5"), std::string::npos)
      << run.output;
}

TEST(Cli, BadCommandLinesAndHelp) {
  EXPECT_EQ(RunGame("--frobnicate").status, 2);
  EXPECT_EQ(RunGame("--frames").status, 2);
  RunResult help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  RunResult version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("cargohaul ", 0), 0u);
}

// --level opens a level as the menu would: its layout shown, the chosen rig on its marker.
TEST(Cli, ALevelOpensStraightFromTheCommandLine) {
  TempDir data;
  TempDir scripts;
  const auto script = scripts.Path() / "level.script";
  WriteFile(script, "wait 1\nexpect-scene GamePlay\nexpect-active /Levels/City/City02\nexpect-inactive /Levels/City/City01\n"
                    "expect-active /Trucks/Truck4\nexpect-active /Trailers/Trailer2\nexpect-inactive /Trucks/Truck1\n");
  RunResult run = RunGame("--headless --level City:2 --truck 4 --trailer 2 --data-dir " + data.Path().string() +
                          " --script " + script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  for (const char* bad : {"--level Moon:3", "--level Hill:16", "--level Hill", "--level Hill:3 --truck x"})
    EXPECT_EQ(RunGame(std::string("--headless --frames 1 ") + bad).status, 2) << bad;
  RunResult no_truck = RunGame("--headless --frames 1 --level Hill:1 --truck 9 --data-dir " + data.Path().string());
  EXPECT_EQ(no_truck.status, 1);
  EXPECT_NE(no_truck.output.find("truck 9 is not in the catalogue"), std::string::npos) << no_truck.output;
}

TEST(Cli, AFaultySceneFailsLoudly) {
  TempDir data;
  TempDir content;
  WriteFile(content.Path() / "scenes/Loading.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  std::filesystem::copy_file(testing_support::ContentDir() / "settings.json", content.Path() / "settings.json");
  RunResult run = RunGame("--headless --frames 2 --data-dir " + data.Path().string() + " --content-dir " +
                      content.Path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("Loading.json: /X: unknown component type 'Nope'"), std::string::npos) << run.output;
}

TEST(Cli, DamagedStoreStartsFromDefaultsAndKeepsTheFile) {
  TempDir data;
  WriteFile(data.Path() / "prefs.json", "{ torn");
  TempDir scripts;
  WriteFile(scripts.Path() / "s.script", "wait 0.2\nexpect-key Curreny 100\nexpect-key GameStartCount 1\n");
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --script " + (scripts.Path() / "s.script").string());
  EXPECT_EQ(run.status, 0) << run.output;
  bool kept = false;
  for (auto& entry : std::filesystem::directory_iterator(data.Path()))
    kept |= entry.path().filename().string().starts_with("prefs.json.damaged-");
  EXPECT_TRUE(kept);
}

TEST(Cli, FirstStartAnswersTheConsentQuestionAndReachesTheMenu) {
  TempDir data;
  const auto script = testing_support::ContentDir().parent_path() / "tests/scripts/first_start_consent.script";
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --script " + script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  // The answer reached the disk with the orderly exit.
  EXPECT_NE(ReadFile(data.Path() / "prefs.json").find("\"Gdpr\": \"ShowIrrelevant\""), std::string::npos);
}
