#pragma once
// An engine that boots like the game does — GameManager, SoundManager (loopback audio, so
// clicks can be counted) and AdsManager on a first scene — and then opens the real menu scene
// from content/. Links go to a recording opener; ads come from the SDK stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "menu/main_menu.h"
#include "platform/ads/ads_sdk.h"
#include "platform/engine/engine.h"
#include "platform/os/url_opener.h"
#include "support/test_support.h"

namespace menu_test {

// A window of this size for tests that look at pixels; none by default.
struct MenuWindow {
  int width = 0;
  int height = 0;
};

// Where the cross-promotion feed comes from. By default a loopback port where nothing listens,
// so menu tests never reach outside the machine and the feed simply fails.
struct MenuFeed {
  std::string host = "127.0.0.1:1";
  std::string ca_file;
};

class MenuFixture : public ::testing::Test {
 protected:
  explicit MenuFixture(platform::FillPolicy fill = platform::FillPolicy::Always(), MenuWindow window = {},
                       MenuFeed feed = {});

  platform::Engine& engine() { return harness_.engine(); }
  void Frames(int n) { harness_.Frames(n); }
  void Seconds(double s) { harness_.Seconds(s); }
  // Runs frames until the condition holds; false if it does not within the real-time limit.
  // Downloads go on in real time beside the simulated clock.
  bool FramesUntil(const std::function<bool()>& condition, double real_seconds = 20.0);

  // Boots a fresh engine on the same data folder, as a new run of the game would.
  void Restart();
  // Loads the menu and runs until the stand shows its truck (0.1 s after start-up).
  void OpenMenu();
  // Lets panel slides and other tweens finish. With a window every frame is drawn, so the
  // tweens jump to their ends instead of playing out.
  void Settle();

  MainMenu& Menu();
  GameManager& Game();
  platform::SceneObject& At(const std::string& path);
  bool Active(const std::string& path);
  const std::string& Text(const std::string& path);
  float PanelX(const std::string& panel) { return At("/Canvas/" + panel).LocalPosition().x; }
  // The sliding panel that shows (at x 0); empty when none or several.
  std::string ShownPanel();
  // Presses and releases the button at path, as a player's tap does.
  void Tap(const std::string& path);
  // How many button clicks the sound manager started while act ran (no frame passes).
  int ClicksOf(const std::function<void()>& act);

  // Store helpers.
  int Key(const std::string& key, int fallback = -999) { return engine().Prefs().GetInt(key, fallback); }
  void SetKey(const std::string& key, int value) { engine().Prefs().SetInt(key, value); }

  const std::vector<std::string>& OpenedUrls() const { return opener_->Opened(); }
  platform::AdsSdk& Sdk() { return *sdk_; }

 private:
  void Boot();

  static const std::filesystem::path& Content();
  testing_support::EngineHarness harness_;
  platform::FillPolicy fill_;
  MenuWindow window_;
  MenuFeed feed_;
  platform::AdsSdk* sdk_ = nullptr;
  platform::RecordingUrlOpener* opener_ = nullptr;
};

}  // namespace menu_test
