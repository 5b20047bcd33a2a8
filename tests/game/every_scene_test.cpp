/*
 * Loads scenes into an engine wired as the game wires it, with audio on the loopback output. One
 * test walks the scenes folder, so a new scene file is covered without touching the code; the
 * other holds a single scene against the enum's name table. Both register the components and
 * install the game before loading.
 */
#include <gtest/gtest.h>

#include "game/game_setup.h"
#include <set>

#include "platform/engine/scene_loader.h"
#include "support/test_support.h"
#include "ui/action_manager.h"

using namespace platform;
using testing_support::EngineHarness;

// Every committed scene loads with the game's own wiring and runs a few seconds.
TEST(EveryScene, LoadsAndRuns) {
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::ContentDir() / "scenes")) {
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    // A new engine for each scene, so nothing carries over from the one before.
    EngineHarness harness;
    RegisterAllComponents(harness.engine());
    GameSetupOptions setup;
    setup.audio.output = AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    InstallGame(harness.engine(), setup);
    try {
      harness.engine().LoadSceneNow(name);
    } catch (const SceneError& e) {
      // Records the failure without ending the test, so the remaining scenes are still tried.
      ADD_FAILURE() << e.what();
      continue;
    }
    harness.Seconds(2);
    EXPECT_FALSE(harness.engine().LastSceneError().has_value());
    EXPECT_FALSE(harness.engine().Roots().empty());
  }
}

TEST(EveryScene, TheMotionLookBookShowsEveryMotionEffect) {
  EngineHarness harness;
  RegisterAllComponents(harness.engine());
  GameSetupOptions setup;
  setup.audio.output = AudioOutput::Loopback;
  InstallGame(harness.engine(), setup);
  harness.engine().LoadSceneNow("MotionLookBook");
  std::set<MotionActionType> seen;
  for (auto* action : harness.engine().FindObjectsOfType<ActionManager>()) seen.insert(action->actionType);
  // The set drops duplicates, so a smaller size means some type has no action in the scene.
  EXPECT_EQ(seen.size(), platform::EnumNames<MotionActionType>::names.size());
}
