/*
 * Writes the opening lines of a run's log through the engine's own log: version, scene, mode and
 * then one line per path.
 */
#include "startup_record.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/run_log.h"

void LogStartupRecord(platform::Engine& engine, const AppOptions& options, const std::filesystem::path& run_log) {
  platform::LogSink& log = engine.Log();
  // The folders come from the engine's options, where GameRun has already filled in the defaults;
  // in AppOptions they may still be empty.
  const auto& o = engine.Options();
  std::string mode = options.headless ? "headless" : "window";
  if (options.script) mode += ", script " + *options.script;
  log.Write(std::string("cargohaul ") + CARGOHAUL_VERSION + " starting: scene " + options.scene + ", " + mode);
  // An empty path is spelled out as "(none)", so the line is not mistaken for a truncated one.
  auto path = [&log](const std::string& what, const std::filesystem::path& where) {
    log.Write("path: " + what + " " + (where.empty() ? std::string("(none)") : where.string()));
  };
  path("content", o.content_dir);
  path("build settings", o.content_dir / "settings.json");
  path("saved game", o.data_dir / "prefs.json");
  path("controls", o.data_dir / "controls.json");
  path("screenshots", o.data_dir / "screenshots");
  path("gamepad mappings", platform::DefaultConfigDir() / "gamecontrollerdb.txt");
  path("log", run_log);
  if (options.log_file) path("extra log", *options.log_file);
}
