#pragma once
// A small level scene built in code: every list LevelManager reads, five trucks with the
// children GamePlay uses, three trailers with their coupling points, markers at distinct
// places, the sun, the terrain, the cameras and the HUD panels. Open() makes the selections in
// GameManager and activates the scene, as loading "GamePlay" does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "gameplay/level_mode.h"
#include "gameplay/play_ui.h"
#include "platform/engine/engine.h"
#include "support/test_support.h"

namespace platform {
class AudioMixerGroup;
class AudioSource;
}  // namespace platform

namespace level_test {

struct Selection {
  LevelMode mode = LevelMode::Hill;
  int level = 1;    // level number, 1..15
  int truck = 1;    // truck Id
  int trailer = 1;  // trailer Id
  int walk = 0;     // "FPStatus"; absent when -1
};

// Where marker `level` (0-based) of a list sits: distinct per list and level.
platform::Vec3 MarkerPosition(const std::string& list, int level);
float MarkerYaw(int level);

class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture();

  platform::Engine& engine() { return harness_.engine(); }
  void Frames(int n) { harness_.Frames(n); }
  void Seconds(double s) { harness_.Seconds(s); }

  // Makes the selections and activates the level scene.
  void Open(const Selection& selection);

  GameManager& Game();
  LevelManager& Level() { return *level_; }
  PlayUI& Hud() { return *hud_; }
  platform::SceneObject& At(const std::string& path);
  bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }
  bool ActiveSelf(const std::string& path) { return At(path).ActiveSelf(); }
  GamePlay& TruckGamePlay(int id);
  platform::AudioMixerGroup& GameSound() { return *game_sound_; }
  platform::AudioSource& BackgroundLoop() { return *background_loop_; }

 private:
  void BuildScene();

  testing_support::EngineHarness harness_;
  platform::SceneObject* scene_ = nullptr;
  LevelManager* level_ = nullptr;
  PlayUI* hud_ = nullptr;
  platform::AudioMixerGroup* game_sound_ = nullptr;
  platform::AudioSource* background_loop_ = nullptr;
};

}  // namespace level_test
