#pragma once
// One run of the game: the engine with the whole game installed, its frame and what an
// orderly exit does. A script's `restart` finishes one and starts another on the same folders.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_options.h"
#include "platform/engine/engine.h"
#include "platform/engine/run_log.h"
#include "platform/engine/time.h"

class GameRun {
 public:
  static constexpr platform::Micros kSimulatedFrame = 16667;  // 1/60 s
  static constexpr platform::Micros kLongestFrame = 100000;   // a longer hitch counts as this much
  static constexpr int kRunLogsKept = 5;

  struct StartFailure {
    int status;  // the exit status it calls for
    std::string message;
  };

  // stop_requested: a signal asked the game to end.
  GameRun(const AppOptions& options, std::function<bool()> stop_requested);
  ~GameRun();

  // Builds the engine and loads the entry scene.
  std::optional<StartFailure> Start();
  // What an orderly exit does: the final save (and at the last exit, the screenshot of
  // --screenshot); then the engine is gone. What went wrong in the run (a scene that failed to
  // load included), one line each.
  enum class Exit { Last, BeforeRestart };
  std::vector<std::string> Finish(Exit exit = Exit::Last);

  platform::Engine& GetEngine() { return *engine_; }
  bool Running() const { return engine_ != nullptr; }
  void Frame();
  long long FrameCount() const { return frames_; }
  // Scripts, headless and recorded runs use the simulated clock, so every replay is the same.
  bool Simulated() const { return options_.headless || options_.script.has_value() || options_.record.has_value(); }

 private:
  std::vector<std::string> RecordingHeader() const;

  const AppOptions& options_;
  std::function<bool()> stop_requested_;
  std::unique_ptr<platform::Engine> engine_;
  std::optional<platform::RunLogFile> run_log_;
  platform::SteadyClock wall_;
  platform::Micros last_ = 0;
  platform::Micros paced_ = 0;
  std::string start_store_;  // the saved game as the run found it, for a recording's header  // wall time the last recorded frame was shown
  long long frames_ = 0;
  bool scene_error_reported_ = false;
};
