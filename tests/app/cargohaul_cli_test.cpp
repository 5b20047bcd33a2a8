/*
 * Runs the built game as a separate process and judges it from outside, by its exit status, its
 * printed text and the files it leaves behind. A typical test fills temporary folders, writes a
 * script into one of them, passes the paths on the command line and then reads the saved game or
 * the log back. In these tests status 0 means the run and its script went well, 1 a failed check
 * or start, and 2 a refused command line or a data folder already in use. Runs that must overlap
 * go through BackgroundGame, which is polled or signalled, while StoredMarker reads the shared
 * saved game from the test's side.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "support/test_support.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

using RunResult = testing_support::CommandResult;
// Returns after the game has ended, with its status and output together, so a script that does not
// finish would hold up the test. Use BackgroundGame where the test has to act while the game runs.
RunResult RunGame(const std::string& args) { return testing_support::RunGame(CARGOHAUL_EXECUTABLE, args); }

// The game as a process of its own, running until it ends or is signalled.
class BackgroundGame {
 public:
  // The command string is built before the fork, so the child has nothing left to do but exec.
  // Out() can be used here because folder_ is constructed before the constructor body runs.
  explicit BackgroundGame(const std::string& args) {
    // The leading exec makes the shell turn into env and then into the game, keeping one process
    // id throughout. Without it pid_ could be the shell's, so signals would miss the game and
    // Pid() would not match the id the game reports about itself.
    const std::string command = "exec env SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                                std::string(CARGOHAUL_EXECUTABLE) + " " + args + " > " + Out().string() + " 2>&1";
    // If fork fails it returns -1, which is also the value for "no child", so the destructor then
    // has nothing to stop.
    pid_ = ::fork();
    // The child must not return into the test program. Should the exec fail, it leaves by _exit,
    // which skips the exit handlers and stream buffers inherited from the parent; 127 is the
    // shell's own status for a command that cannot be run.
    if (pid_ == 0) {
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~BackgroundGame() {
    // Covers a test that leaves early through an ASSERT. Stop waits for the child, so it is gone
    // before folder_ is destroyed and its output file with it.
    if (pid_ > 0) Stop(SIGKILL);
  }
  // Holds the child's id until Stop or Poll has collected its status; after that it is -1, so take
  // the id while the game still runs.
  pid_t Pid() const { return pid_; }
  // Signals it and waits; the exit status, or -1 when the signal ended it.
  int Stop(int signal) {
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once waited for, the id may be given to another process by the system, so it is forgotten
    // here and the destructor sends no second signal.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The exit status once it has ended (-1 when a signal ended it), else nothing.
  std::optional<int> Poll() {
    // A child can be waited for once. After an earlier call has collected the status, the stored
    // copy answers, which lets callers ask repeatedly.
    if (pid_ < 0) return status_;
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child still runs, so a result other than the
    // child's own id means there is no status to report yet.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  // May be read while the game still runs; it then holds what has been written so far.
  std::string Output() const { return ReadFile(Out()); }

 private:
  std::filesystem::path Out() const { return folder_.Path() / "output.txt"; }
  TempDir folder_;
  pid_t pid_ = -1;
  // Filled by Poll alone, and empty until Poll has seen the child end.
  std::optional<int> status_;
};

// The condition is tested before the clock, so one that already holds returns at once. After the
// limit the answer is false, and the caller decides how to fail.
bool WaitFor(const std::function<bool()>& pred, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A parse of the saved game as the game makes it: -1 when torn, missing or foreign.
int StoredMarker(const std::filesystem::path& file) {
  // Complaints about an unreadable file go to this local sink, not into the test's own output,
  // since callers expect such reads to happen.
  platform::LogSink quiet;
  platform::PreferenceStore store(file, quiet);
  // LoadText gives a value that tests true when the text cannot be taken, so this branch is the
  // failure.
  if (store.LoadText(ReadFile(file))) return -1;
  // A readable file without the key gives 0, which stays apart from -1. A poller can thus tell
  // "not written yet" from "damaged".
  return store.GetInt("Marker", 0);
}

}  // namespace

TEST(Cli, FirstAndSecondStartOnAnEmptyDataFolder) {
  TempDir data;
  TempDir scripts;
  WriteFile(scripts.Path() / "first.script", "wait 1\nexpect-key Curreny 100\nexpect-key GameStartCount 1\n");
  WriteFile(scripts.Path() / "second.script", "wait 1\nexpect-key GameStartCount 2\nexpect-key Curreny 100\n");
  // Both runs share this data folder, which is what lets the second start find the counter of the
  // first and count on from 1 to 2.
  const std::string common = " --headless --data-dir " + data.Path().string() + " --script ";

  RunResult first = RunGame(common + (scripts.Path() / "first.script").string());
  EXPECT_EQ(first.status, 0) << first.output;
  RunResult second = RunGame(common + (scripts.Path() / "second.script").string());
  EXPECT_EQ(second.status, 0) << second.output;
  // Reads the file itself, since the script's own check could pass on a value held in memory. The
  // match includes the space after the colon, so it depends on how the JSON is laid out.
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
  // A flag that takes a value but stands last is refused in the same way as an unknown flag.
  EXPECT_EQ(RunGame("--frames").status, 2);
  RunResult help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
  RunResult version = RunGame("--version");
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the version number open.
  EXPECT_EQ(version.output.rfind("cargohaul ", 0), 0u);
}

// --level opens a level as the menu would: its layout shown, the chosen rig on its marker.
TEST(Cli, ALevelOpensStraightFromTheCommandLine) {
  TempDir data;
  TempDir scripts;
  const auto script = scripts.Path() / "level.script";
  // City:2 has to show City02 and hide City01, and truck 4 with trailer 2 has to be active while
  // Truck1 is not. The inactive checks catch a start that adds the chosen objects without hiding
  // the others.
  WriteFile(script, "wait 1\nexpect-scene GamePlay\nexpect-active /Levels/City/City02\nexpect-inactive /Levels/City/City01\n"
                    "expect-active /Trucks/Truck4\nexpect-active /Trailers/Trailer2\nexpect-inactive /Trucks/Truck1\n");
  RunResult run = RunGame("--headless --level City:2 --truck 4 --trailer 2 --data-dir " + data.Path().string() +
                          " --script " + script.string());
  EXPECT_EQ(run.status, 0) << run.output;
  // In turn: an unknown mode, a number past the 15 levels of a mode, a missing number, and a truck
  // that is not a number. The one-frame limit ends the run quickly should a bad value be accepted.
  for (const char* bad : {"--level Moon:3", "--level Hill:16", "--level Hill", "--level Hill:3 --truck x"})
    EXPECT_EQ(RunGame(std::string("--headless --frames 1 ") + bad).status, 2) << bad;
  // A 9 reads well as a number, but there is no such truck in the catalogue, so the run ends with
  // status 1 and not with the 2 of a malformed argument.
  RunResult no_truck = RunGame("--headless --frames 1 --level Hill:1 --truck 9 --data-dir " + data.Path().string());
  EXPECT_EQ(no_truck.status, 1);
  EXPECT_NE(no_truck.output.find("truck 9 is not in the catalogue"), std::string::npos) << no_truck.output;
}

TEST(Cli, AFaultySceneFailsLoudly) {
  TempDir data;
  TempDir content;
  WriteFile(content.Path() / "scenes/Loading.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  // The real settings are copied in, so the unknown component type is the one fault this content
  // folder is meant to have.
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
  // These are the values of a first start: a damaged file must count as no file, not as a reason
  // to stop.
  WriteFile(scripts.Path() / "s.script", "wait 0.2\nexpect-key Curreny 100\nexpect-key GameStartCount 1\n");
  const auto log = scripts.Path() / "game.log";
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --log " + log.string() + " --script " +
                          (scripts.Path() / "s.script").string());
  EXPECT_EQ(run.status, 0) << run.output;
  // Said without --verbose, and in the log from its first line on.
  const std::string said = "error: preference file " + (data.Path() / "prefs.json").string() + " is damaged";
  EXPECT_NE(run.output.find(said), std::string::npos) << run.output;
  EXPECT_NE(ReadFile(log).find(said), std::string::npos) << ReadFile(log);
  bool kept = false;
  // The name goes on after the dash, so only its beginning is compared.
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

TEST(Cli, ManyGamesOnOneDataFolderNeverTearTheSavedGame) {
  TempDir data;
  TempDir scripts;
  std::string lines;
  // Rising values make the last write recognisable: a script played to its end leaves 300.
  for (int i = 1; i <= 300; ++i) lines += "set-key Marker " + std::to_string(i) + "\n";
  WriteFile(scripts.Path() / "keys.script", lines);
  const std::string args = "--headless --data-dir " + data.Path().string() + " --script " +
                           (scripts.Path() / "keys.script").string();
  std::vector<std::unique_ptr<BackgroundGame>> games;
  // Started in a row without waiting, so that their start-ups overlap and they contend for the
  // same folder.
  for (int i = 0; i < 6; ++i) games.push_back(std::make_unique<BackgroundGame>(args));

  const auto file = data.Path() / "prefs.json";
  int reads = 0;
  int torn = 0;
  auto all_ended = [&] {
    bool ended = true;
    // The &= form calls Poll on all six games even after one is found running. With && the loop
    // would stop asking, and later games that had ended would stay uncollected for that round.
    for (auto& g : games) ended &= g->Poll().has_value();
    return ended;
  };
  // Read the saved game all the while they run.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // There is no pause between reads on purpose: the more often the file is opened during the
  // writes, the better the chance of meeting a half-written one.
  while (!all_ended() && std::chrono::steady_clock::now() < give_up) {
    // Before the first save there is no file, and StoredMarker would answer -1 for that as it does
    // for a torn one.
    if (!std::filesystem::exists(file)) continue;
    ++reads;
    if (StoredMarker(file) < 0) ++torn;
  }
  int played = 0;
  for (auto& g : games) {
    // Ends the test if the time limit was reached, since the status read next exists only for a
    // game that has ended.
    ASSERT_TRUE(g->Poll().has_value()) << "still running";
    const int status = *g->Poll();
    if (status == 0) ++played;
    else EXPECT_NE(g->Output().find("is in use by another game"), std::string::npos) << g->Output();
    EXPECT_TRUE(status == 0 || status == 2) << status << ": " << g->Output();
  }
  // No exact number can be asked for: a game that starts late may find the folder free again and
  // play too.
  EXPECT_GE(played, 1);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // Whichever games played, the last of them ran the same 300 lines, so the final value does not
  // depend on who won.
  EXPECT_EQ(StoredMarker(file), 300);
  for (auto& entry : std::filesystem::directory_iterator(data.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.json.tmp")) << entry.path();
}

TEST(Cli, ASecondGameOnAFolderInUseSaysSoAndWritesNothing) {
  TempDir data;
  TempDir scripts;
  // The long wait keeps the first game alive, and with it its hold on the folder, until the test
  // signals it.
  WriteFile(scripts.Path() / "first.script", "set-key Marker 1\nwait 100000\n");
  WriteFile(scripts.Path() / "second.script", "set-key Marker 2\n");
  const std::string common = "--headless --data-dir " + data.Path().string() + " --script ";
  BackgroundGame first(common + (scripts.Path() / "first.script").string());
  const auto file = data.Path() / "prefs.json";
  // The marker on disk proves that the first game has the folder. Starting the second one earlier
  // would leave open which of them is refused.
  ASSERT_TRUE(WaitFor([&] { return StoredMarker(file) == 1; })) << first.Output();

  RunResult second = RunGame(common + (scripts.Path() / "second.script").string());
  EXPECT_EQ(second.status, 2) << second.output;
  EXPECT_NE(second.output.find("cargohaul: the data folder " + data.Path().string() +
                               " is in use by another game (process " + std::to_string(first.Pid()) + ")"),
            std::string::npos)
      << second.output;
  // The refused game's script would have stored 2, so a 1 here shows that it did not reach the
  // file.
  EXPECT_EQ(StoredMarker(file), 1);

  // The first game goes on and ends in order on SIGTERM, saving.
  EXPECT_EQ(first.Stop(SIGTERM), 0) << first.Output();
  EXPECT_EQ(StoredMarker(file), 1);
  // The same command as the refused one, now with the folder free, which ties the refusal to the
  // other game and not to the script.
  RunResult after = RunGame(common + (scripts.Path() / "second.script").string());
  EXPECT_EQ(after.status, 0) << after.output;
  EXPECT_EQ(StoredMarker(file), 2);
}

TEST(Cli, ASavedGameThatCannotBeWrittenIsSaidAndCounted) {
  // A planted link where the lock goes: the folder is not ours to write, even for root.
  TempDir data;
  TempDir scripts;
  WriteFile(scripts.Path() / "target", "keep");
  // The lock path exists but is a link to a file elsewhere. The game must refuse to open it, not
  // follow it and write to the target.
  std::filesystem::create_symlink(scripts.Path() / "target", data.Path() / "cargohaul.lock");
  WriteFile(scripts.Path() / "s.script", "wait 0.2\nset-key Marker 1\nexpect-key Marker 1\n");
  const auto log = scripts.Path() / "game.log";
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --log " + log.string() + " --script " +
                          (scripts.Path() / "s.script").string());
  EXPECT_EQ(run.status, 1) << run.output;
  for (const std::string& said : {std::string("error: the saved game will not be written: cannot open ") +
                                      (data.Path() / "cargohaul.lock").string(),
                                  std::string("error: preferences not saved: cannot open ")}) {
    EXPECT_NE(run.output.find(said), std::string::npos) << said << "\n" << run.output;
    EXPECT_NE(ReadFile(log).find(said), std::string::npos) << said;
  }
  EXPECT_NE(run.output.find("s.script:2: set-key: stored but not saved"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("s.script: at the end: the saved game was not written"), std::string::npos) << run.output;
  // The wait and the expect-key hold, which makes two. The failures are the set-key that could not
  // be saved and the check at the end of the script, which has no line of its own.
  EXPECT_NE(run.output.find("2 lines held, 2 failed"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "prefs.json"));
  // Unchanged text in the link's target shows that nothing was written through the link.
  EXPECT_EQ(ReadFile(scripts.Path() / "target"), "keep");
}

TEST(Cli, BadPathsAreClearErrors) {
  TempDir dir;
  // A plain file, put below where a folder is needed: as the parent of a log, as the data folder
  // and as the content folder.
  WriteFile(dir.Path() / "file", "");
  WriteFile(dir.Path() / "ok.script", "wait 0.1\n");
  const std::string ok_script = " --script " + (dir.Path() / "ok.script").string();
  const std::string data = " --data-dir " + (dir.Path() / "data").string();
  // Pairs of arguments and the text the refusal must contain. A case spoils one path and keeps the
  // others usable, so the message can be traced to that path.
  const std::pair<std::string, std::string> cases[] = {
      {"--headless" + data + " --script " + dir.Path().string(), "--script " + dir.Path().string() + ": not a file"},
      {"--headless" + data + " --script " + (dir.Path() / "missing").string(), ": no such file"},
      {"--headless" + data + ok_script + " --log " + (dir.Path() / "file/game.log").string(), "Not a directory"},
      {"--headless" + data + ok_script + " --log " + dir.Path().string(), "Is a directory"},
      {"--headless --data-dir ''" + ok_script, "--data-dir needs a value"},
      {"--headless --data-dir " + (dir.Path() / "file").string() + ok_script, ": not a folder"},
      {"--headless" + data + ok_script + " --content-dir " + (dir.Path() / "file").string(), ": not a folder"},
  };
  for (const auto& [args, said] : cases) {
    SCOPED_TRACE(args);
    // A home of its own: no case may write the player's saved game.
    RunResult run = testing_support::RunCommand("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null HOME=" +
                                                (dir.Path() / "home").string() + " XDG_DATA_HOME= " +
                                                CARGOHAUL_EXECUTABLE + " " + args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find(said), std::string::npos) << run.output;
  }
  // Neither folder may exist after the loop: the empty --data-dir value did not fall back to the
  // home folder, and the bad script, log and content paths were refused before the data folder was
  // made.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "home"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data"));
}

TEST(Cli, RestartEndsInOrderAndStartsAgainOnTheSameFolder) {
  TempDir data;
  TempDir scripts;
  // The script carries on across its own restart line, so one file checks both lives of the game.
  // The start counter is 1 before it and 2 after it, first in memory and then as saved.
  WriteFile(scripts.Path() / "s.script", R"(wait-until-active /Canvas/GdprPanel/Box/PrivacyPolicy 5
click /Canvas/GdprPanel/Box/PrivacyPolicy
expect-opened https://cargohaul.example/privacy-policy.html
expect-ad-request banner max_ad_content_rating=MA
expect-field /SoundManager/Beep AudioSource.loop true
call /Canvas/GdprPanel SceneObject.SetActive false
expect-inactive /Canvas/GdprPanel
expect-key GameStartCount 1
restart
wait 0.5
expect-key GameStartCount 2
expect-saved-key GameStartCount 2
wait-until-scene MainMenu 20
)");
  RunResult run = RunGame("--headless --data-dir " + data.Path().string() + " --script " +
                          (scripts.Path() / "s.script").string());
  EXPECT_EQ(run.status, 0) << run.output;
  // The script has 13 lines, the restart and the waits included, so this total also proves that it
  // was played to its end.
  EXPECT_NE(run.output.find("13 lines held, 0 failed"), std::string::npos) << run.output;
}

TEST(Cli, EveryRunWritesItsOwnTimeStampedLogWithTheStartUpRecord) {
  TempDir state;
  TempDir data;
  // Seven runs are more than the number of logs kept, so the clearing of old ones has to take
  // place.
  for (int run = 0; run < 7; ++run) {
    RunResult r = testing_support::RunCommand("ALSOFT_DRIVERS=null XDG_STATE_HOME=" + state.Path().string() + " " +
                                              CARGOHAUL_EXECUTABLE + " --headless --frames 2 --data-dir " +
                                              data.Path().string());
    ASSERT_EQ(r.status, 0) << r.output;
  }
  const auto folder = state.Path() / "cargohaul";
  int logs = 0;
  // The dash in the prefix leaves latest.log out of the count.
  for (const auto& e : std::filesystem::directory_iterator(folder)) logs += e.path().filename().string().starts_with("cargohaul-");
  EXPECT_EQ(logs, 5);  // a few runs kept
  // latest.log is a link to the newest log. Its target is resolved against the folder below to get
  // the path which that log must give for itself.
  const std::string text = ReadFile(folder / "latest.log");
  for (const std::string& said :
       {std::string(" cargohaul 0.1.0 starting: scene Loading, headless\n"),
        " path: content " + testing_support::ContentDir().string() + "\n",
        " path: saved game " + (data.Path() / "prefs.json").string() + "\n",
        " path: screenshots " + (data.Path() / "screenshots").string() + "\n",
        " path: log " + (folder / std::filesystem::read_symlink(folder / "latest.log")).string() + "\n",
        std::string(" audio: mixing without a device (loopback) at 48000 Hz\n")})
    EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << text;
  // Every line starts with the local date and time.
  std::istringstream lines(text);
  // The length is tested first, so the fixed positions can be read without running past a short
  // line. Year, month and day fill 0 to 9, the blank is at 10, the first colon at 13 and the dot
  // before the fraction at 19.
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.size() > 24 && line[4] == '-' && line[10] == ' ' && line[13] == ':' && line[19] == '.') << line;
}

TEST(Cli, WithoutADisplayAWindowedRunStopsAndSaysWhy) {
  TempDir state;
  TempDir data;
  // Removing all three variables leaves SDL neither a display nor a chosen driver. Leak detection
  // is off so that, in a build with the address sanitizer, its report cannot replace the game's
  // own exit status.
  RunResult run = testing_support::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null "
                                              "ASAN_OPTIONS=detect_leaks=0 XDG_STATE_HOME=" + state.Path().string() +
                                              " " + CARGOHAUL_EXECUTABLE + " --frames 5 --data-dir " +
                                              data.Path().string());
  EXPECT_EQ(run.status, 1) << run.output;
  // The common part of two messages: the console puts the program's name before it, the log puts
  // "error: ".
  const std::string said = "no display to open the window on";
  EXPECT_NE(run.output.find("cargohaul: " + said), std::string::npos) << run.output;
  EXPECT_NE(ReadFile(state.Path() / "cargohaul/latest.log").find("error: " + said), std::string::npos);
  // --headless needs no display.
  RunResult headless = testing_support::RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null XDG_STATE_HOME=" +
      state.Path().string() + " " + CARGOHAUL_EXECUTABLE + " --headless --frames 5 --data-dir " + data.Path().string());
  EXPECT_EQ(headless.status, 0) << headless.output;
}
