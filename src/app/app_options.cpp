/*
 * Turns the command line into AppOptions and checks the paths it names. Parsing looks only at the
 * text of the arguments, while CheckAppPaths takes the filled options and asks the file system
 * about them, so it has to run second. Both return nothing on success and otherwise a message for
 * the first problem found.
 */
#include "app_options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

// The text is written by hand, so an option added to or changed in ParseAppOptions has to be
// changed here too.
const char* AppUsage() {
  return R"(Usage: cargohaul [options]
Cargo Haul: drive heavy trucks and their trailers through timed levels, with the cargo on board.

Options:
  --help               show this help and exit
  --version            show the version and exit
  --headless           run without a window, on the simulated clock
  --script FILE        replay a script (docs/scripts.md); exit 0 if every expectation held
  --data-dir DIR       keep the saved game in DIR (default: $XDG_DATA_HOME/cargohaul)
  --content-dir DIR    read scenes and settings from DIR
  --scene NAME         start in this scene instead of Loading (LookBook, MotionLookBook, ProvingGround, WalkYard, DriveHud)
  --level MODE:N       start in level N (1-15) of Hill, Offroad, City or Parking
  --truck N            with --level: drive truck N (1-5; 3 to 5 pull a trailer)
  --trailer N          with --level: the trailer (1-3)
  --on-foot            with --level: start with the walk to the truck
  --autoplay           the level's autopilot plays each level through the HUD, to watch
  --record FILE        write the session's inputs, frame by frame, as a script to replay
  --frames N           stop after N frames
  --screenshot FILE    after the last frame, write the screen to FILE (PNG)
  --set KEY=VALUE      override a build setting of content/settings.json
  --ad-fill POLICY     how the ad stand-in fills: always, never or chance=P[,seed=S][,latency=SECONDS]
  --fullscreen         start in fullscreen (F11 toggles; the game remembers the choice)
  --window-size WxH    start with a window of this size (the game remembers the last one)
  --log FILE           also append log lines to FILE
  --verbose            print log lines to stderr

Keys:
  Arrows, Tab          move the focus between the buttons of the open panel (a gamepad's d-pad too)
  Enter, Space         press the focused button (a gamepad's A)
  Escape               go back, close the open panel, pause a level (a gamepad's B)
  F3                   show or hide the frame rate
  F11                  switch between a window and fullscreen
  Print Screen         save a screenshot in the data folder's screenshots/

Files:
  $XDG_DATA_HOME/cargohaul    the saved game (prefs.json), the controls (controls.json), screenshots/
  $XDG_STATE_HOME/cargohaul   the logs of the last runs (send one with a bug report)
  $XDG_CONFIG_HOME/cargohaul  gamecontrollerdb.txt: your own gamepad mappings, read at start

Environment:
  XDG_DATA_HOME        default ~/.local/share
  XDG_STATE_HOME       default ~/.local/state
  XDG_CONFIG_HOME      default ~/.config
  CARGOHAUL_CONTENT_DIR  read scenes and settings from this folder (as --content-dir)
  SDL_VIDEODRIVER      offscreen: draw into an invisible window (tests and captures)
)";
}

// Stops at the first bad argument, leaving in out whatever was read before it. A repeated option
// keeps its last value, except --set, which collects them all.
std::optional<std::string> ParseAppOptions(int argc, char** argv, AppOptions& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the outer loop doesn't read it as an option.
    // It is taken even if it starts with dashes: after --script, "--verbose" is the file name.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)flag;
      return std::string(argv[++i]);
    };
    auto need = [&](const char* flag, std::string& into) -> std::optional<std::string> {
      auto v = value(flag);
      // An empty argument counts as a missing one, so the branches below can rely on text having
      // at least one character.
      if (!v || v->empty()) return std::string(flag) + " needs a value";
      into = *v;
      return std::nullopt;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--window-size") {
      if (auto e = need("--window-size", text)) return e;
      const auto x = text.find('x');
      // The zeros matter: from_chars leaves its target alone when it finds no digits or the number
      // is too large, and the range check below then refuses the 0.
      int w = 0, h = 0;
      const char* end = text.data() + text.size();
      // The missing x is tested first, as the pointers after it are built from its position. Each
      // number must fill its side exactly: "1280x720" gives 1280 and 720, "1280x720p" stops before
      // the p and is refused, and "1280x" leaves h at 0 and fails the lower limit.
      if (x == std::string::npos || std::from_chars(text.data(), text.data() + x, w).ptr != text.data() + x ||
          std::from_chars(text.data() + x + 1, end, h).ptr != end || w < 160 || h < 120 || w > 16384 || h > 16384)
        return "--window-size needs WIDTHxHEIGHT, from 160x120 up";
      out.window_size = std::make_pair(w, h);
    } else if (arg == "--ad-fill") {
      if (auto e = need("--ad-fill", text)) return e;
      // Kept as text; the policy isn't checked here.
      out.ad_fill = text;
    } else if (arg == "--verbose") {
      out.verbose = true;
    } else if (arg == "--script") {
      if (auto e = need("--script", text)) return e;
      out.script = text;
    } else if (arg == "--data-dir") {
      if (auto e = need("--data-dir", text)) return e;
      out.data_dir = text;
    } else if (arg == "--content-dir") {
      if (auto e = need("--content-dir", text)) return e;
      out.content_dir = text;
    } else if (arg == "--scene") {
      if (auto e = need("--scene", text)) return e;
      out.scene = text;
    } else if (arg == "--level") {
      if (auto e = need("--level", text)) return e;
      // MODE:N is stored unsplit, so a wrong mode or number passes this point.
      out.level = text;
    } else if (arg == "--truck" || arg == "--trailer") {
      // Both flags share this branch, and arg supplies the name for the messages and picks the
      // field.
      if (auto e = need(arg.c_str(), text)) return e;
      int n = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      // Refuses text after the number, such as "3a", and numbers too large for int. The ranges in
      // the usage text are not checked here.
      if (ec != std::errc() || end != text.data() + text.size()) return arg + " needs a number";
      (arg == "--truck" ? out.truck : out.trailer) = n;
    } else if (arg == "--on-foot") {
      out.on_foot = true;
    } else if (arg == "--autoplay") {
      out.autoplay = true;
    } else if (arg == "--record") {
      if (auto e = need("--record", text)) return e;
      out.record = text;
    } else if (arg == "--screenshot") {
      if (auto e = need("--screenshot", text)) return e;
      out.screenshot = text;
    } else if (arg == "--log") {
      if (auto e = need("--log", text)) return e;
      out.log_file = text;
    } else if (arg == "--frames") {
      if (auto e = need("--frames", text)) return e;
      long long n = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
      // Zero is accepted, while a negative count is refused.
      if (ec != std::errc() || end != text.data() + text.size() || n < 0) return "--frames needs a frame count";
      out.frames = n;
    } else if (arg == "--set") {
      if (auto e = need("--set", text)) return e;
      // Splits at the first equals sign, so "a=b=c" sets a to "b=c" and "a=" sets it to an empty
      // value; "=b" has no key and is refused.
      const auto eq = text.find('=');
      if (eq == std::string::npos || eq == 0) return "--set needs KEY=VALUE";
      out.settings.emplace_back(text.substr(0, eq), text.substr(eq + 1));
    } else {
      // Plain arguments without dashes end up here too, as the program takes none.
      return "unknown option " + arg;
    }
  }
  return std::nullopt;
}

// Finds path mistakes before they are used, so the message can name the option at fault. An option
// that wasn't given is skipped.
std::optional<std::string> CheckAppPaths(const AppOptions& options) {
  namespace fs = std::filesystem;
  // Passing an error code selects the overloads that don't throw on file system errors; the code
  // itself isn't read, and a failed query counts as false.
  std::error_code ec;
  if (options.script) {
    const fs::path script = *options.script;
    if (!fs::exists(script, ec)) return "--script " + script.string() + ": no such file";
    if (!fs::is_regular_file(script, ec)) return "--script " + script.string() + ": not a file";
    // Opening the file is the direct test that it can be read; existing as a regular file doesn't
    // prove that.
    const int fd = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "--script " + script.string() + ": " + std::strerror(errno);
    ::close(fd);
  }
  // A folder that doesn't exist yet is accepted here; only an existing path of another kind is
  // refused.
  if (!options.data_dir.empty() && fs::exists(options.data_dir, ec) && !fs::is_directory(options.data_dir, ec))
    return "--data-dir " + options.data_dir.string() + ": not a folder";
  // Stricter than the data folder: the content is read from here, so the folder must already
  // exist.
  if (!options.content_dir.empty() && !fs::is_directory(options.content_dir, ec))
    return "--content-dir " + options.content_dir.string() + ": not a folder";
  if (options.record) {
    // Compares the files themselves, not the spelling, so "run.json" and "./run.json" count as the
    // same. The recording may not exist yet, hence the exists test first.
    if (options.script && fs::exists(*options.record, ec) && fs::equivalent(*options.record, *options.script, ec))
      return "--record " + *options.record + ": that is the script being played";
    const fs::path folder = fs::path(*options.record).parent_path();
    // A bare name such as "run.json" has an empty parent and means the current folder, which needs
    // no check.
    if (!folder.empty() && !fs::is_directory(folder, ec)) return "--record " + *options.record + ": no such folder";
  }
  // Comes last because it can create a file: a mistake found above returns before that happens.
  if (options.log_file) {
    // Opened (and so created) as the log will be: appending.
    const int fd = ::open(options.log_file->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return "--log " + *options.log_file + ": " + std::strerror(errno);
    ::close(fd);
  }
  return std::nullopt;
}
