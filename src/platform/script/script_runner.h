#pragma once
// The headless script runner: replays a session line by line on the simulated clock and
// checks what the game shows and stores. The language is documented in docs/scripts.md.
//
//   # a comment
//   wait 2.5
//   click /Canvas/Consent/NonPersonalised
//   expect-key Gdpr "ShowIrrelevant"
//
// Every failed expectation is reported with its line; the run goes on to the end and
// Run() returns 0 only when every expectation held. A line that cannot be read (unknown
// command, wrong arguments) stops the run before its first frame.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace platform {

struct ScriptLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
};

class ScriptRunner;

// What a command handler may do: advance frames, reach the engine, read its arguments.
class ScriptContext {
 public:
  ScriptContext(ScriptRunner& runner, const ScriptLine& line) : runner_(runner), line_(line) {}
  Engine& GetEngine();
  const ScriptLine& Line() const { return line_; }
  void Frame();  // one frame of the loop
  // Advance frames until pred holds or timeout (simulated seconds) passes; false on timeout.
  bool FramesUntil(const std::function<bool()>& pred, double timeout_seconds);

 private:
  ScriptRunner& runner_;
  const ScriptLine& line_;
};

class ScriptRunner {
 public:
  // An empty optional is success; a text is the failure, reported with the line.
  using Result = std::optional<std::string>;
  using Handler = std::function<Result(ScriptContext&)>;

  // frame advances the whole loop by one frame (the engine's Tick, plus whatever the app does).
  ScriptRunner(Engine& engine, std::function<void()> frame);

  // What the run does after its last line, as an orderly exit would (the final save): each
  // problem it returns counts as a failure, so the summary agrees with the exit status.
  void SetFinish(std::function<std::vector<std::string>()> finish) { finish_ = std::move(finish); }
  // The engine the commands act on from now on (after the app built a new one).
  void Rebind(Engine& engine) { engine_ = &engine; }

  // What `restart` does: end the run as an orderly exit would and start the game again on the
  // same data folder. It returns the new engine (nullptr when the game could not start again,
  // which ends the script) and the problems found on the way, which fail the line.
  struct Restarted {
    Engine* engine = nullptr;
    std::vector<std::string> problems;
  };
  void SetRestart(std::function<Restarted()> restart) { restart_ = std::move(restart); }

  // Adds or replaces a command. min_args / max_args bound the argument count (-1: no bound).
  void AddCommand(std::string name, int min_args, int max_args, Handler handler, std::string usage = {});

  // Parses the whole script; on an error returns "FILE:LINE: message".
  std::optional<std::string> Parse(const std::string& text, const std::string& source);
  std::optional<std::string> ParseFile(const std::string& path);

  // Runs the parsed lines; returns 0 when every expectation held, 1 otherwise.
  int Run();

  int Failures() const { return failures_; }
  int Passed() const { return passed_; }
  const std::vector<std::string>& Messages() const { return messages_; }
  bool QuitRequested() const { return quit_; }

  // Splits a line into words; double quotes group words, backslash escapes a quote.
  static std::optional<std::vector<std::string>> Split(const std::string& line);
  // A finite number (no nan, inf or out-of-range values), or nothing.
  static std::optional<double> ParseNumber(const std::string& text);
  // A number of seconds to wait: finite, from 0 to a million.
  static std::optional<double> ParseSeconds(const std::string& text);
  // Script text as a message may show it: escaped (no terminal controls) and shortened.
  static std::string Quote(std::string_view text);

 private:
  friend class ScriptContext;
  struct Command {
    int min_args;
    int max_args;
    Handler handler;
    std::string usage;
  };
  void AddBuiltins();

  Engine* engine_;
  std::function<void()> frame_;
  std::function<std::vector<std::string>()> finish_;
  std::function<Restarted()> restart_;
  std::map<std::string, Command> commands_;
  std::vector<ScriptLine> lines_;
  std::string source_;
  std::vector<std::string> messages_;
  int failures_ = 0;
  int passed_ = 0;
  bool quit_ = false;
};

}  // namespace platform
