/*
 * Turns script text into a list of checked lines and runs them in order against an engine,
 * counting those that hold and those that fail. The constructor fills the command table, and
 * parsing checks names and argument counts against it, so further commands have to be added before
 * parsing. Running looks each command up again and calls its handler with a context, through which
 * the handler reaches the engine and advances frames. A handler's failure text is recorded and the
 * run goes on; a quit flag, set by a command or by the engine, ends it before the next line.
 */
#include "platform/script/script_runner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "platform/engine/scene_loader.h"
#include "platform/engine/text.h"
#include "platform/script/builtin_commands.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

constexpr double kDefaultTimeout = 30.0;  // simulated seconds
// A longer wait is a slip (1e300), not a session: a million seconds is eleven simulated days.
constexpr double kLongestWait = 1e6;
// Messages quote script text; a line of a megabyte is not worth printing whole.
constexpr std::size_t kLongestMessage = 400;

// The whole text has to be the number: "12x", "+5", an empty text and a value too large for long
// long all give nothing.
std::optional<long long> ParseInteger(const std::string& text) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The timeout argument at index, the default when absent; an error text when it is no time.
std::variant<double, std::string> TimeoutArg(const ScriptLine& line, std::size_t index) {
  if (line.args.size() <= index) return kDefaultTimeout;
  if (auto seconds = ScriptRunner::ParseSeconds(line.args[index])) return *seconds;
  return "not a timeout in seconds: " + line.args[index];
}

// Writes JSON to a file, or to stdout when no file is named.
ScriptRunner::Result Emit(const Json& doc, const ScriptLine& line) {
  // JSON goes to stdout while failures and the summary go to stderr, so redirected output stays
  // parseable.
  if (line.args.empty()) {
    std::cout << doc.dump(2) << std::endl;
    return std::nullopt;
  }
  std::ofstream out(line.args[0]);
  if (!out) return "cannot write " + line.args[0];
  out << doc.dump(2) << '\n';
  return std::nullopt;
}

}  // namespace

std::optional<double> ScriptRunner::ParseNumber(const std::string& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts "inf" and "nan" as numbers, so they need the separate finiteness test.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> ScriptRunner::ParseSeconds(const std::string& text) {
  auto seconds = ParseNumber(text);
  // NaN would slip through both comparisons; ParseNumber has already refused it.
  if (!seconds || *seconds < 0 || *seconds > kLongestWait) return std::nullopt;
  return seconds;
}

// Cutting comes before escaping, so the limit counts raw characters and the cut cannot split an
// escape.
std::string ScriptRunner::Quote(std::string_view text) { return Printable(Shortened(text, kLongestMessage)); }

// Asked of the runner on every call, because restart swaps the engine; a handler must not keep the
// reference past a restart.
Engine& ScriptContext::GetEngine() { return *runner_.engine_; }
void ScriptContext::Frame() { runner_.frame_(); }

// The condition is tested before the first frame and again after each one, so one that already
// holds costs no frames, even with a timeout of 0. It is also tested before the deadline, so a
// condition met by the last frame counts. The frame function has to advance the clock: otherwise a
// condition that stays false keeps the loop going until the engine quits.
bool ScriptContext::FramesUntil(const std::function<bool()>& pred, double timeout_seconds) {
  Engine& engine = GetEngine();
  const Micros deadline = engine.Time().RealNow() + SecondsToMicros(timeout_seconds);
  while (!pred()) {
    if (engine.Time().RealNow() >= deadline || engine.QuitRequested()) return false;
    Frame();
  }
  return true;
}

// The engine is held by pointer and must stay alive while it is in use here, until Rebind or
// restart replaces it.
ScriptRunner::ScriptRunner(Engine& engine, std::function<void()> frame) : engine_(&engine), frame_(std::move(frame)) {
  AddBuiltins();
}

// Parsed lines keep the command's name, not its handler, so a replacement made after parsing still
// takes effect, though the argument count was checked against the old bounds.
void ScriptRunner::AddCommand(std::string name, int min_args, int max_args, Handler handler, std::string usage) {
  commands_[std::move(name)] = Command{min_args, max_args, std::move(handler), std::move(usage)};
}

// A word may mix quoted and plain parts: ab"c d"e is the single word abc de. The in_word flag is
// kept apart from the text so that "" yields an empty argument instead of vanishing.
std::optional<std::vector<std::string>> ScriptRunner::Split(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a backslash escapes a quote or another backslash; before other characters,
      // and outside quotes, it is kept as text.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      quoted = true;
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // A carriage return separates words like a space, so scripts with Windows line ends leave no
      // stray character on the last argument. The clear below is needed because a moved-from
      // string has no specified content.
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else if (c == '#' && !in_word) {
      // A '#' inside a word is ordinary text, so an address with a fragment survives unquoted.
      break;  // comment to the end of the line
    } else {
      word += c;
      in_word = true;
    }
  }
  if (quoted) return std::nullopt;
  if (in_word) words.push_back(std::move(word));
  return words;
}

// Replaces the lines of an earlier script but not the counters. After an error the lines before it
// remain in the list, so the caller must not go on to Run.
std::optional<std::string> ScriptRunner::Parse(const std::string& text, const std::string& source) {
  source_ = source;
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    auto words = Split(raw);
    const std::string where = Quote(source) + ":" + std::to_string(number) + ": ";
    if (!words) return where + "unclosed quote";
    // Blank and comment lines are dropped but still numbered, so messages point at the line in the
    // script.
    if (words->empty()) continue;
    ScriptLine line{number, (*words)[0], {words->begin() + 1, words->end()}};
    auto it = commands_.find(line.command);
    if (it == commands_.end()) return where + "unknown command '" + Quote(line.command) + "'";
    const int n = static_cast<int>(line.args.size());
    const Command& c = it->second;
    // Handlers index their arguments without checking, relying on this test. A negative maximum
    // means no upper bound.
    if (n < c.min_args || (c.max_args >= 0 && n > c.max_args))
      return where + "wrong arguments for " + line.command + (c.usage.empty() ? "" : "; usage: " + c.usage);
    lines_.push_back(std::move(line));
  }
  return std::nullopt;
}

std::optional<std::string> ScriptRunner::ParseFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Quote(path) + ": cannot open the script";
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path);
}

int ScriptRunner::Run() {
  for (const ScriptLine& line : lines_) {
    // quit_ has to be tested first: after a failed restart the engine pointer may be stale, and
    // the short circuit keeps it from being followed. Lines skipped here count neither as held nor
    // as failed.
    if (quit_ || engine_->QuitRequested()) break;
    ScriptContext context(*this, line);
    // The lookup cannot miss, since parsing accepted the name and commands are never removed.
    if (Result failure = commands_.at(line.command).handler(context)) {
      ++failures_;
      const std::string message = Quote(source_) + ":" + std::to_string(line.number) + ": " + line.command + ": " + Quote(*failure);
      messages_.push_back(message);
      std::cerr << message << std::endl;
    } else {
      ++passed_;
    }
  }
  // Runs after an early quit too. Its problems raise the failure count, so a script whose lines
  // all held can still return 1.
  if (finish_)
    for (const std::string& problem : finish_()) {
      ++failures_;
      const std::string message = Quote(source_) + ": at the end: " + Quote(problem);
      messages_.push_back(message);
      std::cerr << message << std::endl;
    }
  std::cerr << "script " << Quote(source_) << ": " << passed_ << " lines held, " << failures_ << " failed" << std::endl;
  return failures_ == 0 ? 0 : 1;
}

void ScriptRunner::AddBuiltins() {
  auto find = [](ScriptContext& c, const std::string& path) { return c.GetEngine().FindByPath(path); };

  AddCommand("wait", 1, 1, [](ScriptContext& c) -> Result {
    auto seconds = ParseSeconds(c.Line().args[0]);
    if (!seconds) return "not a number of seconds from 0 to 1e6: " + c.Line().args[0];
    // For "wait 2.5" at 10 s the target is 12.5 s and the timeout falls at 13.5 s. The spare
    // second lets the target end the wait, so the result can be ignored; an engine that quits ends
    // it early and the line still holds.
    const Micros until = c.GetEngine().Time().RealNow() + SecondsToMicros(*seconds);
    c.FramesUntil([&] { return c.GetEngine().Time().RealNow() >= until; }, *seconds + 1.0);
    return std::nullopt;
  }, "wait SECONDS");

  AddCommand("wait-frames", 1, 1, [](ScriptContext& c) -> Result {
    auto frames = ParseInteger(c.Line().args[0]);
    if (!frames || *frames < 0) return "not a frame count: " + c.Line().args[0];
    // If the engine quits, the remaining frames are dropped and the line still counts as held.
    for (long long i = 0; i < *frames && !c.GetEngine().QuitRequested(); ++i) c.Frame();
    return std::nullopt;
  }, "wait-frames N");

  AddCommand("wait-until-active", 1, 2, [find](ScriptContext& c) -> Result {
    const std::string& path = c.Line().args[0];
    // The path is looked up afresh for every test, so an object created during the wait is found
    // and a destroyed one is not used.
    auto active = [&] {
      auto* o = find(c, path);
      return o && o->ActiveInHierarchy();
    };
    // Read before waiting, so a bad timeout fails the line without moving the clock.
    auto timeout = TimeoutArg(c.Line(), 1);
    if (auto* error = std::get_if<std::string>(&timeout)) return *error;
    if (!c.FramesUntil(active, std::get<double>(timeout))) return path + " did not become active";
    return std::nullopt;
  }, "wait-until-active PATH [TIMEOUT]");

  AddCommand("wait-until-scene", 1, 2, [](ScriptContext& c) -> Result {
    const std::string& name = c.Line().args[0];
    auto timeout = TimeoutArg(c.Line(), 1);
    if (auto* error = std::get_if<std::string>(&timeout)) return *error;
    if (!c.FramesUntil([&] { return c.GetEngine().ActiveSceneName() == name; }, std::get<double>(timeout)))
      return "scene " + name + " was not loaded (scene is " + c.GetEngine().ActiveSceneName() + ")";
    return std::nullopt;
  }, "wait-until-scene NAME [TIMEOUT]");

  AddCommand("wait-until-log", 1, 2, [](ScriptContext& c) -> Result {
    const std::string& text = c.Line().args[0];
    auto timeout = TimeoutArg(c.Line(), 1);
    if (auto* error = std::get_if<std::string>(&timeout)) return *error;
    // A line already in the log when the command starts ends the wait at once.
    if (!c.FramesUntil([&] { return c.GetEngine().Log().Contains(text); }, std::get<double>(timeout)))
      return "no log line \"" + text + "\"";
    return std::nullopt;
  }, "wait-until-log \"LINE\" [TIMEOUT]");

  // The checks run from missing object to refused input, so the message names the first obstacle.
  // The out pointer may be set even on failure; callers use it only when no error is returned.
  auto button_at = [find](ScriptContext& c, UiButton*& out) -> Result {
    const std::string& path = c.Line().args[0];
    SceneObject* o = find(c, path);
    if (!o) return "no object at " + path;
    out = o->GetComponent<UiButton>();
    if (!out) return path + " has no button";
    if (!o->ActiveInHierarchy()) return path + " is inactive";
    if (!out->AcceptsInput()) return path + " is not interactable";
    return std::nullopt;
  };

  AddCommand("click", 1, 1, [button_at](ScriptContext& c) -> Result {
    UiButton* button = nullptr;
    if (auto error = button_at(c, button)) return error;
    button->PointerDown();
    Ref<UiButton> alive(button);
    if (alive) button->PointerUp();
    // Tested a second time, since the button may be gone once PointerUp returns.
    if (alive) button->Click();
    // One frame passes before the next line, so a check that follows sees the game a frame after
    // the click.
    c.Frame();
    return std::nullopt;
  }, "click PATH");

  AddCommand("press", 1, 1, [button_at](ScriptContext& c) -> Result {
    UiButton* button = nullptr;
    if (auto error = button_at(c, button)) return error;
    // The button stays down and no frame passes; waits placed between press and release make a
    // long press.
    button->PointerDown();
    return std::nullopt;
  }, "press PATH");

  AddCommand("release", 1, 1, [find](ScriptContext& c) -> Result {
    const std::string& path = c.Line().args[0];
    SceneObject* o = find(c, path);
    auto* button = o ? o->GetComponent<UiButton>() : nullptr;
    if (!button) return "no button at " + path;
    // Unlike press, release does not ask whether the button is active or interactable, so one
    // disabled while held can still be let go.
    if (!button->PointerUp()) return path + " was not pressed";
    return std::nullopt;
  }, "release PATH");

  AddCommand("slider", 2, 2, [find](ScriptContext& c) -> Result {
    const std::string& path = c.Line().args[0];
    SceneObject* o = find(c, path);
    auto* slider = o ? o->GetComponent<UiSlider>() : nullptr;
    if (!slider) return "no slider at " + path;
    if (!slider->IsActiveAndEnabled() || !slider->interactable) return path + " is not interactable";
    auto value = ParseNumber(c.Line().args[1]);
    if (!value) return "not a number: " + c.Line().args[1];
    slider->SetValue(static_cast<float>(*value));
    return std::nullopt;
  }, "slider PATH VALUE");

  // Builds the handlers for both commands, which differ only in the wanted state.
  auto expect_active = [find](bool want) {
    return [find, want](ScriptContext& c) -> Result {
      const std::string& path = c.Line().args[0];
      SceneObject* o = find(c, path);
      // A missing object counts as inactive: it fails expect-active and satisfies expect-inactive.
      // The explicit Result gives both branches of the conditional a common type.
      if (!o) return want ? Result("no object at " + path) : std::nullopt;
      if (o->ActiveInHierarchy() != want) return path + " is " + (want ? "inactive" : "active");
      return std::nullopt;
    };
  };
  AddCommand("expect-active", 1, 1, expect_active(true), "expect-active PATH");
  AddCommand("expect-inactive", 1, 1, expect_active(false), "expect-inactive PATH");

  AddCommand("expect-text", 2, 2, [find](ScriptContext& c) -> Result {
    const std::string& path = c.Line().args[0];
    SceneObject* o = find(c, path);
    auto* text = o ? o->GetComponent<UiText>() : nullptr;
    if (!text) return "no text at " + path;
    if (text->text != c.Line().args[1]) return "text is \"" + text->text + "\", expected \"" + c.Line().args[1] + "\"";
    return std::nullopt;
  }, "expect-text PATH \"TEXT\"");

  AddCommand("expect-key", 2, 2, [](ScriptContext& c) -> Result {
    return CompareStoredKey(c.GetEngine().Prefs(), c.Line().args[0], c.Line().args[1]);
  }, "expect-key KEY VALUE");

  AddCommand("expect-no-key", 1, 1, [](ScriptContext& c) -> Result {
    if (c.GetEngine().Prefs().HasKey(c.Line().args[0])) return "key " + c.Line().args[0] + " is stored";
    return std::nullopt;
  }, "expect-no-key KEY");

  AddCommand("set-key", 2, 2, [](ScriptContext& c) -> Result {
    PreferenceStore& prefs = c.GetEngine().Prefs();
    // An integer that fits 32 bits is stored as an int and anything else as a string: 7 is an int,
    // while 2147483648 and 1.5 are strings.
    if (auto number = ParseInteger(c.Line().args[1]);
        number && *number >= INT32_MIN && *number <= INT32_MAX && c.Line().args[1].find('"') == std::string::npos)
      prefs.SetInt(c.Line().args[0], static_cast<std::int32_t>(*number));
    else
      prefs.SetString(c.Line().args[0], c.Line().args[1]);
    // Saved at once instead of waiting for the end of the run. If saving fails the line fails, but
    // the store in memory has already been changed.
    if (!prefs.Save()) return "stored but not saved: " + prefs.LastSaveError().value_or("unknown error");
    return std::nullopt;
  }, "set-key KEY VALUE");

  AddCommand("expect-log", 1, 1, [](ScriptContext& c) -> Result {
    if (!c.GetEngine().Log().Contains(c.Line().args[0])) return "no log line \"" + c.Line().args[0] + "\"";
    return std::nullopt;
  }, "expect-log \"LINE\"");

  AddCommand("expect-scene", 1, 1, [](ScriptContext& c) -> Result {
    if (c.GetEngine().ActiveSceneName() != c.Line().args[0])
      return "scene is " + c.GetEngine().ActiveSceneName() + ", expected " + c.Line().args[0];
    return std::nullopt;
  }, "expect-scene NAME");

  AddCommand("expect-time-scale", 1, 1, [](ScriptContext& c) -> Result {
    auto want = ParseNumber(c.Line().args[0]);
    if (!want) return "not a number: " + c.Line().args[0];
    const float scale = c.GetEngine().Time().TimeScale();
    // The scale is a float and the wanted value a double, so 0.1 differs by about 1.5e-9 between
    // them; an exact comparison would fail.
    if (std::abs(scale - *want) > 1e-6) return "time scale is " + std::to_string(scale) + ", expected " + c.Line().args[0];
    return std::nullopt;
  }, "expect-time-scale VALUE");

  AddCommand("dump-scene", 0, 1, [](ScriptContext& c) -> Result { return Emit(DumpObjects(c.GetEngine()), c.Line()); },
             "dump-scene [FILE]");
  AddCommand("dump-store", 0, 1, [](ScriptContext& c) -> Result { return Emit(c.GetEngine().Prefs().ToJson(), c.Line()); },
             "dump-store [FILE]");

  // The handler keeps the runner's address, as restart does, so the runner must not be moved or
  // copied once built. The flag takes effect before the next line, so quit itself counts as held
  // and the finish step still runs.
  AddCommand("quit", 0, 0, [this](ScriptContext&) -> Result {
    quit_ = true;
    return std::nullopt;
  }, "quit");

  AddCommand("restart", 0, 0, [this](ScriptContext&) -> Result {
    if (!restart_) return "this run cannot restart the game";
    Restarted restarted = restart_();
    std::string problems;
    for (const std::string& p : restarted.problems) problems += (problems.empty() ? "" : "; ") + p;
    if (!restarted.engine) {
      quit_ = true;  // nothing left to run the lines on
      return "the game did not start again" + (problems.empty() ? std::string() : ": " + problems);
    }
    // Switched before the problems are returned, so the lines after a restart that failed with
    // problems still act on the new engine.
    engine_ = restarted.engine;
    if (!problems.empty()) return problems;
    return std::nullopt;
  }, "restart");

  // Registered last, so a command here with a name used above would replace the built-in one.
  AddEngineCommands(*this);
  AddOutsideCommands(*this);
}

}  // namespace platform
