/*
 * Finds or creates the engine's single OsServices. Of() returns the installed one or builds the
 * defaults through Install, so an app with its own settings must call Install before the first
 * Of().
 */
#include "platform/os/os_services.h"

#include <stdexcept>

#include "platform/engine/engine.h"

namespace platform {

OsServices& OsServices::Of(Engine& engine) {
  if (auto* services = engine.GetSystem<OsServices>()) return *services;
  BuildSettings settings;
  const auto path = engine.Options().content_dir / "settings.json";
  // If Load throws, settings stays empty and is installed anyway; later calls find that system and
  // do not read the file again.
  try {
    settings = BuildSettings::Load(path);
  } catch (const SettingsError& e) {
    // Without settings no link or feed address resolves; say so once, loudly, and go on.
    engine.Log().Error(e.what());
  }
  return Install(engine, std::move(settings), std::make_unique<DesktopUrlOpener>(engine.Log()));
}

OsServices& OsServices::Install(Engine& engine, BuildSettings settings, std::unique_ptr<UrlOpener> opener,
                                RandomSource random) {
  if (engine.GetSystem<OsServices>())
    throw std::logic_error("OsServices installed twice: install it before anything uses it");
  return engine.AddSystem(std::make_unique<OsServices>(std::move(settings), std::move(opener), std::move(random)));
}

}  // namespace platform
