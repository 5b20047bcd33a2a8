#pragma once
// A small level on foot built in code: GameManager, the player truck (tagged "Player", a
// heavy body with its enter zone on the root and GamePlay), another trigger tagged "Water",
// the driving canvas and chase camera (off), the walk HUD and the walker with FirstPerson.
// The walker starts at the origin facing +Z; the truck's enter zone spans z 10 to 20.
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "gameplay/first_person.h"
#include "gameplay/walk_joystick.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/input.h"
#include "platform/ui/joystick.h"
#include "platform/walker/first_person_walker.h"
#include "support/test_support.h"

namespace walk_mode_test {

struct WalkModeOptions {
  bool truck_controller = true;  // GamePlay on the truck
};

class WalkModeWorld {
 public:
  explicit WalkModeWorld(WalkModeOptions options = {});

  platform::Engine& GetEngine() { return harness.engine(); }
  platform::Input& GetInput();
  platform::SceneObject& At(const std::string& path);
  bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }

  // A touch on the walk joystick (down, a frame, up).
  void TouchJoystick(int pointer = 1);
  // Walks straight along z until the feet pass z (or the time runs out).
  void WalkTo(float z, double timeout = 10.0);
  float WalkerZ() { return walker_object->WorldPosition().z; }
  bool PromptShown() { return Active("/FPCanvas/EnterText") && Active("/FPCanvas/EnterButton"); }
  // The "DontAsk" and "FPStatus" keys as the saved file on disk holds them (-1: absent).
  int SavedInt(const std::string& key);

  testing_support::EngineHarness harness;
  platform::SceneObject* walker_object = nullptr;
  platform::FirstPersonWalker* walker = nullptr;
  FirstPerson* first_person = nullptr;
  WalkJoystick* joystick = nullptr;
  platform::SceneObject* truck = nullptr;
  platform::BoxCollider* enter_zone = nullptr;
};

}  // namespace walk_mode_test
