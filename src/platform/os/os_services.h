#pragma once
// What the game asks of the operating system: open a web address, read a build setting, draw
// a random integer. One OsServices lives in the engine as a system; the app installs it with
// its settings, and Of() installs the defaults (content/settings.json, the desktop's URL
// opener, a system-seeded random source) on first use when nothing was installed.
#include <memory>
#include <string_view>

#include "platform/engine/engine_system.h"
#include "platform/os/build_settings.h"
#include "platform/os/random_source.h"
#include "platform/os/url_opener.h"

namespace platform {

class Engine;

class OsServices final : public EngineSystem {
 public:
  OsServices(BuildSettings settings, std::unique_ptr<UrlOpener> opener, RandomSource random = RandomSource())
      : settings_(std::move(settings)), opener_(std::move(opener)), random_(std::move(random)) {}

  // The engine's services, installing the defaults if it has none.
  static OsServices& Of(Engine& engine);
  static OsServices& Install(Engine& engine, BuildSettings settings, std::unique_ptr<UrlOpener> opener,
                             RandomSource random = RandomSource());

  const BuildSettings& Settings() const { return settings_; }
  BuildSettings& Settings() { return settings_; }
  const std::string& PackageIdentifier() const { return settings_.Get("packageIdentifier"); }

  bool OpenUrl(std::string_view url) { return opener_->Open(url); }
  UrlOpener& Opener() { return *opener_; }

  RandomSource& Random() { return random_; }

 private:
  BuildSettings settings_;
  std::unique_ptr<UrlOpener> opener_;
  RandomSource random_;
};

}  // namespace platform
