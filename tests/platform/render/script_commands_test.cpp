/*
 * Runs short scripts against a headless engine and checks what the input and screenshot commands
 * do to components and to the runner's result. HeadlessScript joins a ScriptRunner to a harness,
 * and the runner advances the game one frame at a time through the callback it is given. Input
 * commands therefore reach components such as Throttle through ordinary frame updates.
 */
#include <gtest/gtest.h>

#include "platform/render/install.h"
#include "platform/render/script_commands.h"
#include "platform/script/script_runner.h"
#include "platform/ui/input_system.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Counts the frames in which W is held, as a vehicle reading the throttle would.
class Throttle : public Component {
 public:
  int held_frames = 0;
  int presses = 0;
  void Update() override {
    const Input& in = InputOf(GetEngine()).GetInput();
    // GetKey is true in each frame the key is held and adds 1 each time, while GetKeyDown adds 1
    // only in the frame the press begins.
    held_frames += in.GetKey(Key::W);
    presses += in.GetKeyDown(Key::W);
  }
};

struct HeadlessScript {
  testing_support::EngineHarness harness;
  ScriptRunner runner{harness.engine(), [this] { harness.Frames(1); }};
  HeadlessScript() {
    InstallNullRenderer(harness.engine());
    AddInputScriptCommands(runner);
    AddScreenshotScriptCommand(runner);
  }
  // A script that does not parse fails the test and returns -1, so it cannot be taken for a run
  // that ended with 0 or 1.
  int Run(const std::string& text) {
    if (auto error = runner.Parse(text, "t.script")) {
      ADD_FAILURE() << *error;
      return -1;
    }
    return runner.Run();
  }
};

}  // namespace

TEST(ScriptCommands, HoldAKeyForSomeFrames) {
  HeadlessScript s;
  auto& throttle = s.harness.engine().CreateObject("Truck").AddComponent<Throttle>();
  EXPECT_EQ(s.Run("key-down W\nwait-frames 9\nkey-up W\nwait-frames 5\nkey-tap w\n"), 0);
  EXPECT_EQ(throttle.held_frames, 10 + 1) << "held from key-down's frame to key-up's, then one tap frame";
  EXPECT_EQ(throttle.presses, 2);
}

TEST(ScriptCommands, TapClicksWhatIsAtTheCanvasPoint) {
  HeadlessScript s;
  Engine& e = s.harness.engine();
  SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  SceneObject& button = e.CreateObject("Play", &canvas);
  auto& rect = button.AddComponent<UiRect>();
  rect.anchorMin = rect.anchorMax = Vec2(0.0f);
  rect.pivot = Vec2(0.0f);
  // With anchors and pivot at 0, the button covers x from 100 to 300 and y from 100 to 200. The
  // tap at 150 150 hits it and the one at 50 50 misses.
  rect.anchoredPosition = {100, 100};
  rect.sizeDelta = {200, 100};
  button.AddComponent<UiImage>();
  int clicks = 0;
  button.AddComponent<UiButton>().onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(s.Run("wait-frames 1\ntap 150 150\ntap 50 50\n"), 0);
  EXPECT_EQ(clicks, 1);
}

TEST(ScriptCommands, BadArgumentsAndHeadlessScreenshotsFailTheirLine) {
  HeadlessScript s;
  // A failed line does not stop the script: all three are tried. Run returns 1 however many fail,
  // and Failures holds the count.
  EXPECT_EQ(s.Run("key-down Jump\ntap 1 x\nscreenshot /tmp/x.png\n"), 1);
  EXPECT_EQ(s.runner.Failures(), 3);
  ASSERT_EQ(s.runner.Messages().size(), 3u);
  EXPECT_NE(s.runner.Messages()[0].find("unknown key Jump"), std::string::npos);
  EXPECT_NE(s.runner.Messages()[2].find("headless"), std::string::npos);
}
