/*
 * Carries one run of the game from engine start through its frames to the final save. Start
 * resolves the folders, builds the engine and loads the entry scene, Frame advances it by one
 * tick, and Finish gathers what went wrong, saves and destroys the engine. After Finish, Start may
 * be called again for a script's restart: the run log and the frame count carry over while the
 * engine is new. Frame and GetEngine need a Start that succeeded, since engine_ is null otherwise.
 */
#include "game_run.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <exception>
#include <iostream>
#include <thread>
#include <tuple>

#include "content_location.h"
#include "startup_record.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "autoplay/level_autoplay.h"
#include "platform/ui/input_recording.h"
#include "platform/ads/fill_policy.h"
#include "platform/engine/run_log.h"
#include "platform/render/screenshot.h"

namespace {

std::filesystem::path FindContentDir(const AppOptions& options) {
  // getenv gives null for an unset variable and a path cannot be built from null, so it becomes an
  // empty text, which the search takes as not given. A --content-dir still wins over the variable.
  const char* env = std::getenv("CARGOHAUL_CONTENT_DIR");
  return FindContentDir(ContentSearch{options.content_dir, env ? env : "", ThisExecutable()});
}

GameSetupOptions SetupFor(const AppOptions& options, const std::function<bool()>& stop_requested) {
  GameSetupOptions setup;
  setup.window = !options.headless;
  setup.window_options.fullscreen = options.fullscreen;
  setup.saved_window_settings = true;
  setup.window_size_given = options.window_size.has_value();
  setup.fullscreen_given = options.fullscreen;
  if (options.window_size) std::tie(setup.window_options.width, setup.window_options.height) = *options.window_size;
  setup.window_options.stop_requested = stop_requested;
  setup.open_urls = !options.headless && !options.script;
  setup.setting_overrides = options.settings;
  // The loopback output mixes on the simulated clock, so headless runs stay deterministic.
  if (options.headless) setup.audio.output = platform::AudioOutput::Loopback;
  // Evaluated inside Start's try block, so an exception from the parser ends as a start failure
  // with status 1.
  if (options.ad_fill) setup.ads.fill = platform::ParseFillPolicy(*options.ad_fill);
  return setup;
}

}  // namespace

// The recording's first lines: what it is and the options that replay it.
std::vector<std::string> GameRun::RecordingHeader() const {
  std::string replay = "cargohaul --headless";
  if (options_.scene != "Loading") replay += " --scene " + options_.scene;
  if (options_.level) {
    // Truck and trailer are written even at their default of 1. Level Hill:3 with truck 4 and
    // trailer 2 adds "--level Hill:3 --truck 4 --trailer 2".
    replay += " --level " + *options_.level + " --truck " + std::to_string(options_.truck) + " --trailer " +
              std::to_string(options_.trailer);
    if (options_.on_foot) replay += " --on-foot";
  }
  if (options_.ad_fill) replay += " --ad-fill " + *options_.ad_fill;
  for (const auto& [key, value] : options_.settings) replay += " --set " + key + "=" + value;
  replay += " --data-dir COPY_OF_THE_STARTING_FOLDER --script THIS_FILE";
  return {"A session of cargohaul " CARGOHAUL_VERSION ": its inputs, frame by frame, on the simulated clock.",
          "Replay it with the same options on a copy of the data folder it started from:", "  " + replay,
          "The saved game it started from: " + start_store_};
}

// The options are kept by reference, so they must outlive the run.
GameRun::GameRun(const AppOptions& options, std::function<bool()> stop_requested)
    : options_(options), stop_requested_(std::move(stop_requested)) {}

GameRun::~GameRun() = default;

std::optional<GameRun::StartFailure> GameRun::Start() {
  platform::EngineOptions engine_options;
  engine_options.content_dir = FindContentDir(options_);
  engine_options.data_dir = options_.data_dir.empty() ? platform::DefaultDataDir() : options_.data_dir;
  engine_options.echo_log = options_.verbose;
  engine_options.log_file = options_.log_file.value_or("");
  // One file for the whole run: a script's restart goes on in it.
  if (!run_log_) {
    run_log_ = platform::PrepareRunLog(platform::DefaultStateDir(), kRunLogsKept);
    if (!run_log_->problem.empty()) std::cerr << "cargohaul: no log file for this run: " << run_log_->problem << "\n";
  }
  engine_options.run_log_file = run_log_->path.string();
  engine_ = std::make_unique<platform::Engine>(engine_options);
  LogStartupRecord(*engine_, options_, run_log_->path);
  if (engine_->DataFolder().InUse()) {
    std::string message = engine_->DataFolder().Problem() + "; close it or choose another --data-dir";
    // The message is built first because it reads from the engine. With engine_ null again,
    // Running() is false and a later Finish returns at once.
    engine_.reset();
    return StartFailure{2, std::move(message)};
  }
  // Taken before the game is installed and a scene runs, since either may change the preferences;
  // a replay has to begin from this state.
  start_store_ = engine_->Prefs().ToJson().dump();
  try {
    RegisterAllComponents(*engine_);
    InstallGame(*engine_, SetupFor(options_, stop_requested_));
    if (auto choice = options_.level ? ParseLevelChoice(*options_.level) : std::nullopt) {
      choice->truck = options_.truck;
      choice->trailer = options_.trailer;
      choice->on_foot = options_.on_foot;
      OpenLevel(*engine_, *choice);
    } else {
      engine_->LoadSceneNow(options_.scene);
    }
    if (options_.autoplay) LevelAutoplay::Of(*engine_);
    if (options_.record) platform::InstallInputRecorder(*engine_, *options_.record, RecordingHeader());
  } catch (const std::exception& e) {
    engine_->Log().Error(e.what());
    engine_.reset();
    return StartFailure{1, e.what()};
  }
  // Set after loading, so the time spent loading is not counted in the first frame's delta.
  last_ = wall_.Now();
  return std::nullopt;
}

void GameRun::Frame() {
  platform::Micros delta = kSimulatedFrame;
  if (!Simulated()) {
    const platform::Micros now = wall_.Now();
    // A stall of 2 s advances the game by 0.1 s only, so one late frame cannot make a huge step.
    delta = std::min(now - last_, kLongestFrame);
    last_ = now;
  } else if (options_.record && !options_.headless && !options_.script) {
    // A recorded session runs on the simulated clock at the pace of the real one.
    const platform::Micros now = wall_.Now();
    // paced_ is 0 before the first recorded frame, which therefore does not wait. If 5000 µs have
    // passed since the last one, this sleeps the remaining 11667.
    if (paced_ > 0 && now - paced_ < kSimulatedFrame)
      std::this_thread::sleep_for(std::chrono::microseconds(kSimulatedFrame - (now - paced_)));
    // Read again after the sleep; reusing now would start the next interval too early and shorten
    // its wait.
    paced_ = wall_.Now();
  }
  engine_->Tick(delta);
  ++frames_;
  if (stop_requested_()) engine_->RequestQuit();
  // A scene that failed to load at run time ends the run; Finish reports it.
  if (engine_->LastSceneError()) engine_->RequestQuit();
}

std::vector<std::string> GameRun::Finish(Exit exit) {
  std::vector<std::string> problems;
  if (!engine_) return problems;
  // Problems are collected and the save is still tried, so a failed scene or screenshot does not
  // cost the player's progress. All of this needs the engine, hence the reset at the end.
  if (engine_->LastSceneError()) problems.push_back(*engine_->LastSceneError());
  if (options_.screenshot && exit == Exit::Last) {
    std::string error;
    if (!platform::SaveScreenshot(*engine_, *options_.screenshot, &error)) problems.push_back("screenshot: " + error);
  }
  platform::PreferenceStore& prefs = engine_->Prefs();
  if (!prefs.Save()) problems.push_back("the saved game was not written: " + prefs.LastSaveError().value_or("?"));
  engine_.reset();
  return problems;
}
