#pragma once
// The driving HUD on its truck yard (content/scenes/DriveHud.json, loaded under the name
// "GamePlay" so that replay comes back to it), in an engine booted like the game: GameManager,
// SoundManager on loopback audio and AdsManager on a first scene. Open() makes the player's
// choices as the menu would (mode, level, truck, control type and side, traffic, minimap) and
// loads the level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/play_ui.h"
#include "platform/ads/ads_sdk.h"
#include "platform/engine/engine.h"
#include "support/test_support.h"

namespace platform {
class AudioSource;
class VehicleController;
}  // namespace platform

namespace hud_test {

inline constexpr const char* kPlay = "/DriveCanvas/PlayPanel";

struct Choice {
  LevelMode mode = LevelMode::Hill;
  int level = 1;  // 1..15
  int control_type = 0;
  int control_side = 0;
  int traffic = 1;
  int minimap = 1;
  int seconds = 220;  // the level's time limit
};

struct HudWindow {
  int width = 0;  // 0: headless
  int height = 0;
};

class HudFixture : public ::testing::Test {
 protected:
  explicit HudFixture(platform::FillPolicy fill = platform::FillPolicy::Always(), HudWindow window = {});

  platform::Engine& engine() { return harness_.engine(); }
  void Frames(int n) { harness_.Frames(n); }
  void Seconds(double s) { harness_.Seconds(s); }

  void Open(const Choice& choice = {});
  // Starts the engine with the HUD's button, as the player does.
  void StartEngine() { Tap("/DriveCanvas/StartEngine"); }

  PlayUI& Hud();
  GameManager& Game();
  platform::VehicleController& Truck();
  platform::SceneObject& At(const std::string& path);
  bool Active(const std::string& path);
  const std::string& Text(const std::string& path);
  float TimeScale() { return engine().Time().TimeScale(); }

  // Presses and releases the button at path, as a tap does; throws if it takes no input.
  void Tap(const std::string& path);
  void Press(const std::string& path);
  void Release(const std::string& path);
  void Key(const char* name, bool down);
  // How many button clicks the sound manager started while act ran.
  int ClicksOf(const std::function<void()>& act);
  int StoredInt(const std::string& key, int fallback = -999) { return engine().Prefs().GetInt(key, fallback); }
  platform::AdsSdk& Sdk() { return *sdk_; }

 private:
  static const std::filesystem::path& Content();
  testing_support::EngineHarness harness_;
  platform::AdsSdk* sdk_ = nullptr;
};

}  // namespace hud_test
