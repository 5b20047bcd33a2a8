#include "game_run.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "game/game_setup.h"
#include "game/level_session.h"
#include "platform/ads/fill_policy.h"
#include "platform/render/screenshot.h"

namespace {

std::filesystem::path FindContentDir(const AppOptions& options) {
  if (!options.content_dir.empty()) return options.content_dir;
  if (const char* env = std::getenv("CARGOHAUL_CONTENT_DIR"); env && *env) return env;
  if (std::filesystem::exists("content/scenes")) return std::filesystem::absolute("content");
  return CARGOHAUL_SOURCE_CONTENT_DIR;
}

GameSetupOptions SetupFor(const AppOptions& options, const std::function<bool()>& stop_requested) {
  GameSetupOptions setup;
  setup.window = !options.headless;
  setup.window_options.fullscreen = options.fullscreen;
  setup.window_options.stop_requested = stop_requested;
  setup.open_urls = !options.headless && !options.script;
  setup.setting_overrides = options.settings;
  // The loopback output mixes on the simulated clock, so headless runs stay deterministic.
  if (options.headless) setup.audio.output = platform::AudioOutput::Loopback;
  if (options.ad_fill) setup.ads.fill = platform::ParseFillPolicy(*options.ad_fill);
  return setup;
}

}  // namespace

GameRun::GameRun(const AppOptions& options, std::function<bool()> stop_requested)
    : options_(options), stop_requested_(std::move(stop_requested)) {}

GameRun::~GameRun() = default;

std::optional<GameRun::StartFailure> GameRun::Start() {
  platform::EngineOptions engine_options;
  engine_options.content_dir = FindContentDir(options_);
  engine_options.data_dir = options_.data_dir.empty() ? platform::DefaultDataDir() : options_.data_dir;
  engine_options.echo_log = options_.verbose;
  engine_options.log_file = options_.log_file.value_or("");
  engine_ = std::make_unique<platform::Engine>(engine_options);
  if (engine_->DataFolder().InUse()) {
    std::string message = engine_->DataFolder().Problem() + "; close it or choose another --data-dir";
    engine_.reset();
    return StartFailure{2, std::move(message)};
  }
  try {
    RegisterAllComponents(*engine_);
    InstallGame(*engine_, SetupFor(options_, stop_requested_));
    if (options_.level) {
      auto choice = ParseLevelChoice(*options_.level);
      if (!choice) {
        engine_.reset();
        return StartFailure{2, "--level needs MODE:N, a mode of Hill, Offroad, City or Parking and N from 1 to 15"};
      }
      choice->truck = options_.truck;
      choice->trailer = options_.trailer;
      choice->on_foot = options_.on_foot;
      OpenLevel(*engine_, *choice);
    } else {
      engine_->LoadSceneNow(options_.scene);
    }
  } catch (const std::exception& e) {
    engine_.reset();
    return StartFailure{1, e.what()};
  }
  last_ = wall_.Now();
  return std::nullopt;
}

void GameRun::Frame() {
  platform::Micros delta = kSimulatedFrame;
  if (!Simulated()) {
    const platform::Micros now = wall_.Now();
    delta = std::min(now - last_, kLongestFrame);
    last_ = now;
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
