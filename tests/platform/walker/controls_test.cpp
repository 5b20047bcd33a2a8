// The player's hands on the walker: keys, the left and right sticks, the walk joystick and a
// drag on the look area.
#include <gtest/gtest.h>

#include "platform/engine/scene_object.h"
#include "platform/ui/input_system.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"
#include "walker_fixture.h"

namespace walker_test {
namespace {

using namespace platform;

// A walker on a floor with the walk HUD's two controls: the joystick at the bottom left and a
// look area over the right half of the screen.
class ControlsWorld : public WalkerWorld {
 public:
  ControlsWorld() {
    Floor();
    Walker(Vec3(0.0f));
    auto& canvas = GetEngine().CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    auto& look = Rect(canvas, "Look", Vec2(1440, 540), Vec2(960, 1080));
    look.AddComponent<UiImage>().color = Color(0.0f);
    area = &look.AddComponent<UiDragArea>();
    auto& ring = Rect(canvas, "Joystick", Vec2(300, 300), Vec2(300, 300));
    ring.AddComponent<UiImage>();
    stick = &ring.AddComponent<UiJoystick>();
    auto& knob = Rect(ring, "Knob", Vec2(0, 0), Vec2(120, 120), Vec2(0.5f));
    knob.AddComponent<UiImage>().raycastTarget = false;
    stick->SetKnob(&knob);
    walker->SetControls(stick, area);
    Steps(3);
  }
  SceneObject& Rect(SceneObject& parent, const char* name, Vec2 pos, Vec2 size, Vec2 anchor = Vec2(0.0f)) {
    auto& o = GetEngine().CreateObject(name, &parent);
    auto& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = Vec2(0.5f);
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return o;
  }
  Input& GetInput() { return InputOf(GetEngine()).GetInput(); }
  // Canvas point (origin bottom left, 1920x1080) to screen pixels on the default screen.
  static Vec2 Screen(Vec2 p) { return Vec2(p.x, 1080.0f - p.y); }

  UiJoystick* stick = nullptr;
  UiDragArea* area = nullptr;
};

class Controls : public ::testing::Test, public ControlsWorld {};

TEST(ControlsTable, KeysAndTheLeftStickWalkRelativeToTheView) {
  struct Case {
    const char* what;
    float yaw;
    Key key;
    float left_x, left_y;  // the left stick, when no key
    Vec3 towards;
  };
  const Case cases[] = {
      {"W facing +Z", 0.0f, Key::W, 0, 0, {0, 0, 1}},
      {"Up arrow facing +X", 90.0f, Key::UpArrow, 0, 0, {1, 0, 0}},
      {"D strafes right", 0.0f, Key::D, 0, 0, {1, 0, 0}},
      {"S backs off", 90.0f, Key::S, 0, 0, {-1, 0, 0}},
      {"left stick forward", 180.0f, Key::Unknown, 0, -1, {0, 0, -1}},
      {"left stick left", 0.0f, Key::Unknown, -1, 0, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlsWorld f;
    f.walker->SetLook(c.yaw, 0.0f);
    if (c.key != Key::Unknown) f.GetInput().PushKey(c.key, true);
    if (c.key == Key::Unknown) {
      f.GetInput().PushGamepadCount(1);
      f.GetInput().PushGamepadAxis(GamepadAxis::LeftX, c.left_x);
      f.GetInput().PushGamepadAxis(GamepadAxis::LeftY, c.left_y);
    }
    f.Seconds(1.0);
    const Vec3 moved = f.Feet();
    EXPECT_GT(glm::dot(moved, c.towards), 3.0f);
    EXPECT_LT(glm::length(moved - c.towards * glm::dot(moved, c.towards)), 0.05f);
  }
}

TEST_F(Controls, TheJoystickWalksWhileHeldAndStopsOnRelease) {
  // Pushed up and a little right of its centre: forward, drifting right.
  GetInput().PushPointerDown(1, Screen(Vec2(300, 300)));
  GetInput().PushPointerMove(1, Screen(Vec2(330, 500)));
  Steps(1);
  EXPECT_TRUE(stick->Held());
  Seconds(1.0);
  EXPECT_GT(Feet().z, 3.0f);
  EXPECT_GT(Feet().x, 0.2f);
  GetInput().PushPointerUp(1, Screen(Vec2(330, 500)));
  Seconds(0.5);
  const Vec3 stopped = Feet();
  Seconds(0.5);
  EXPECT_LT(glm::length(Feet() - stopped), 1e-4f);
}

TEST_F(Controls, ADragOnTheLookAreaTurnsAndPitchesTheView) {
  auto* head = WalkerObject().FindChild("Head");
  GetInput().PushPointerDown(2, Screen(Vec2(1400, 500)));
  harness.Frames(1);
  // 100 canvas pixels right and 60 up at 0.15 degrees a pixel.
  GetInput().PushPointerMove(2, Screen(Vec2(1500, 560)));
  harness.Frames(1);
  EXPECT_NEAR(walker->Yaw(), 15.0f, 1e-3f);
  EXPECT_NEAR(walker->Pitch(), 9.0f, 1e-3f);
  EXPECT_GT(glm::dot(head->Forward(), Vec3(0, 1, 0)), 0.15f);  // the head looks up
  EXPECT_GT(WalkerObject().Forward().x, 0.25f);                 // the body turned right
  // Pitch stops at its limit.
  GetInput().PushPointerMove(2, Screen(Vec2(1500, 1060)));
  harness.Frames(1);
  EXPECT_NEAR(walker->Pitch(), 80.0f, 1e-3f);
  GetInput().PushPointerUp(2, Screen(Vec2(1500, 1060)));
  harness.Frames(1);
  EXPECT_FALSE(area->Held());
}

TEST_F(Controls, TheRightStickTurnsTheView) {
  GetInput().PushGamepadCount(1);
  GetInput().PushGamepadAxis(GamepadAxis::RightX, 1.0f);
  Seconds(0.5);
  EXPECT_NEAR(walker->Yaw(), 70.0f, 2.5f);
  GetInput().PushGamepadAxis(GamepadAxis::RightX, 0.0f);
  GetInput().PushGamepadAxis(GamepadAxis::RightY, -1.0f);  // pushed up
  Seconds(0.25);
  EXPECT_NEAR(walker->Pitch(), 35.0f, 2.5f);
}

TEST_F(Controls, NothingMovesTheWalkerWhileTimeStandsStill) {
  GetEngine().Time().SetTimeScale(0.0f);
  GetInput().PushKey(Key::W, true);
  GetInput().PushPointerDown(2, Screen(Vec2(1400, 500)));
  harness.Frames(1);
  GetInput().PushPointerMove(2, Screen(Vec2(1600, 500)));
  Seconds(1.0);
  EXPECT_EQ(walker->Yaw(), 0.0f);
  EXPECT_EQ(Feet(), Vec3(0.0f, Feet().y, 0.0f));
  EXPECT_NEAR(Feet().z, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace walker_test
