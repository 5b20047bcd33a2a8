// The on-screen stick and the look area: following the finger within the ring, springing back,
// one pointer at a time, and the touch-down actions.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/ui/joystick.h"
#include "ui_fixture.h"

using namespace platform;
using namespace ui_testing;

namespace {

// A 300 px ring centred at (300, 300) with a 120 px knob; the stick's travel is 150 px.
struct Stick : UiFixture {
  UiJoystick* stick = nullptr;
  SceneObject* knob = nullptr;
  std::vector<std::string> calls;
  // The knob is a child of the ring, anchored at its centre, so its anchored position is its
  // offset from rest.
  Stick() {
    SceneObject& ring = AddRect("Joystick", {0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {300, 300});
    ring.AddComponent<UiImage>();
    stick = &ring.AddComponent<UiJoystick>();
    knob = &AddRect("Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120}, &ring);
    // Keeps the knob from taking the pointer, since it lies over the middle of the ring where
    // presses begin.
    knob->AddComponent<UiImage>().raycastTarget = false;
    stick->SetKnob(knob);
    // Notes whether the stick was already held when the callback ran, which is how the tests see
    // the order of touch-down and capture.
    stick->onTouchDown.AddListener([this] { calls.push_back(stick->Held() ? "down while held" : "down"); });
    Frames(1);
  }
  // Points are given in canvas units and converted to screen positions. The event takes effect
  // with the next frame.
  void Down(Vec2 p, int id = 1) { input().PushPointerDown(id, Screen(p)); }
  void Move(Vec2 p, int id = 1) { input().PushPointerMove(id, Screen(p)); }
  void Up(Vec2 p, int id = 1) { input().PushPointerUp(id, Screen(p)); }
  Vec2 Knob() { return knob->GetComponent<UiRect>()->anchoredPosition; }
};

TEST(UiJoystick, TheKnobFollowsTheFingerWithinItsRing) {
  struct Case {
    const char* what;
    Vec2 finger;
    Vec2 knob;
    Vec2 value;
  };
  // Offsets are divided by the 150 px of travel, then a dead zone of 0.1 is taken off and the rest
  // stretched to 0..1. Half way: 75 / 150 = 0.5, giving (0.5 - 0.1) / 0.9 = 0.444. The diagonal is
  // cut to length 150, so 150 * 0.7071 = 106.07 on each axis. At 10 px the ratio is 0.067: the
  // knob moves but the value stays 0.
  const Case cases[] = {
      {"straight up, half way", {300, 375}, {0, 75}, {0, 0.5f / 0.9f - 0.1f / 0.9f}},
      {"right to the rim", {450, 300}, {150, 0}, {1, 0}},
      {"far beyond the rim stops at it", {300, 0}, {0, -150}, {0, -1}},
      {"diagonally past the rim", {600, 600}, {106.07f, 106.07f}, {0.7071f, 0.7071f}},
      {"inside the dead zone", {310, 300}, {10, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, so no hold or knob offset carries over.
    Stick f;
    f.Down({300, 300});
    f.Frames(1);
    f.Move(c.finger);
    f.Frames(1);
    EXPECT_TRUE(f.stick->Held());
    EXPECT_NEAR(f.Knob().x, c.knob.x, 0.05f);
    EXPECT_NEAR(f.Knob().y, c.knob.y, 0.05f);
    EXPECT_NEAR(f.stick->Value().x, c.value.x, 1e-3f);
    EXPECT_NEAR(f.stick->Value().y, c.value.y, 1e-3f);
  }
}

TEST(UiJoystick, LetGoItsValueDropsAtOnceAndTheKnobSpringsBack) {
  Stick f;
  f.Down({300, 300});
  f.Move({450, 300});
  f.Frames(1);
  ASSERT_EQ(f.stick->Value(), Vec2(1.0f, 0.0f));
  f.Up({450, 300});
  f.Frames(1);
  EXPECT_FALSE(f.stick->Held());
  EXPECT_EQ(f.stick->Value(), Vec2(0.0f));
  // One frame after the release the knob is still on its way back, while the value is already 0.
  // Code that reads the value therefore never sees the spring.
  const float first = f.Knob().x;
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 150.0f);
  f.Frames(30);  // half a second
  EXPECT_EQ(f.Knob(), Vec2(0.0f));
}

// Finger 1 goes up and finger 2 goes right, so a mix of the two would show in the x value.
TEST(UiJoystick, OnlyTheFirstFingerDrivesItAndTouchDownRunsOnEveryPress) {
  Stick f;
  f.Down({300, 300}, 1);
  f.Frames(1);
  f.Down({320, 320}, 2);  // a second finger on the ring
  f.Move({300, 450}, 1);
  f.Move({450, 300}, 2);
  f.Frames(1);
  EXPECT_NEAR(f.stick->Value().y, 1.0f, 1e-4f);
  EXPECT_NEAR(f.stick->Value().x, 0.0f, 1e-4f);
  f.Up({300, 450}, 1);
  f.Up({450, 300}, 2);
  f.Frames(1);
  f.Down({300, 300}, 3);
  // Both fingers were lifted first, which is why the third press is heard as a plain "down".
  f.Frames(1);
  // The second finger was not taken; every fresh press was heard before the stick followed it.
  EXPECT_EQ(f.calls, (std::vector<std::string>{"down", "down while held", "down"}));
}

// The finger is never lifted here: switching the object off must end the hold by itself and put
// the knob back at once, without the spring.
TEST(UiJoystick, HidingItLetsGo) {
  Stick f;
  f.Down({300, 300});
  f.Move({450, 300});
  f.Frames(1);
  f.stick->Object().SetActive(false);
  f.stick->Object().SetActive(true);
  f.Frames(1);
  EXPECT_FALSE(f.stick->Held());
  EXPECT_EQ(f.stick->Value(), Vec2(0.0f));
  EXPECT_EQ(f.Knob(), Vec2(0.0f));
}

TEST(UiDragArea, GivesTheHoldingPointersMovementEachFrame) {
  UiFixture f;
  // Anchored from the middle to the right edge, so it covers the right half of the canvas.
  SceneObject& o = f.AddRect("Look", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Fully transparent, yet the image still gives the area something for pointers to hit.
  o.AddComponent<UiImage>().color = Color(0.0f);
  auto& area = o.AddComponent<UiDragArea>();
  f.input().PushPointerDown(4, f.Screen({1400, 500}));
  f.Frames(1);
  EXPECT_TRUE(area.Held());
  // The press itself is no movement, so the first frame gives 0 and a view would not jump to the
  // finger.
  EXPECT_EQ(area.Delta(), Vec2(0.0f));
  f.input().PushPointerMove(4, f.Screen({1450, 530}));
  f.Frames(1);
  EXPECT_NEAR(area.Delta().x, 50.0f, 1e-3f);
  EXPECT_NEAR(area.Delta().y, 30.0f, 1e-3f);
  f.Frames(1);
  // The pointer is still down but did not move, so the last delta must not repeat.
  EXPECT_EQ(area.Delta(), Vec2(0.0f));
  // A press that starts elsewhere (the left half) is not its own.
  f.input().PushPointerUp(4, f.Screen({1450, 530}));
  f.input().PushPointerDown(5, f.Screen({400, 500}));
  f.Frames(1);
  f.input().PushPointerMove(5, f.Screen({700, 500}));
  f.Frames(1);
  // Pointer 5 has moved, but its press began outside the area, and dragging does not hand it over.
  EXPECT_FALSE(area.Held());
  EXPECT_EQ(area.Delta(), Vec2(0.0f));
}

}  // namespace
