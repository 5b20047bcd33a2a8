/*
 * Exercises pointer routing end to end: presses, moves and releases are pushed into the input at
 * canvas points turned to screen pixels, and nothing is checked until a frame has run. Layers
 * supplies overlapping widgets whose click counters tell which one a tap reached, while
 * HookRecorder counts the raw hooks on an object without a button. Tests that look at a state
 * between press and release give the two their own frames; a plain Tap puts both into one.
 */
#include <gtest/gtest.h>

#include "platform/ui/pointer_router.h"
#include "ui_fixture.h"

using namespace platform;
using namespace ui_testing;

namespace {

// Records the pointer hooks its object receives.
class HookRecorder : public Component {
 public:
  int downs = 0, ups = 0, clicks = 0;
  void OnPointerDown(const PointerEvent&) override { ++downs; }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
};

// Four layers over one big button: a smaller interactable button, a disabled one and a plain
// backdrop image, each over a different part of it; drawn in this order (last on top).
struct Layers : UiFixture {
  // The buttons' listeners hold pointers to these counters, so they have to live as long as the
  // buttons can be clicked.
  int back = 0, front = 0, disabled = 0;
  Layers() {
    AddButton("Back", {960, 540}, {1200, 600}, &back);
    AddButton("Front", {700, 540}, {300, 200}, &front);
    // Its counter stays attached, so a click that wrongly reached the disabled button would show
    // up.
    AddButton("Disabled", {1000, 540}, {200, 200}, &disabled).interactable = false;
    AddRect("Backdrop", {0, 0}, {0, 0}, {0.5f, 0.5f}, {1300, 540}, {200, 200}).AddComponent<UiImage>();
    Frames(1);
  }
};

}  // namespace

// Back spans 360..1560 by 240..840, so the first three points lie inside it as well as inside a
// smaller widget. The point (500, 780) is left of Front's edge at x = 550 and so belongs to Back
// alone.
TEST(PointerRouter, TapLandsOnTheTopMostInteractableWidget) {
  struct Case {
    const char* where;
    Vec2 point;
    int back, front, disabled;
  };
  const Case cases[] = {
      {"front button over the back one", {700, 540}, 0, 1, 0},
      {"disabled button is passed over", {1000, 540}, 1, 0, 0},
      {"a plain image blocks what is below", {1300, 540}, 0, 0, 0},
      {"only the back button", {500, 780}, 1, 0, 0},
      {"nothing there", {100, 100}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // A new scene for each case starts the counters at zero, so the expected numbers are per tap
    // and not running totals.
    Layers f;
    f.Tap(c.point);
    EXPECT_EQ(f.back, c.back);
    EXPECT_EQ(f.front, c.front);
    EXPECT_EQ(f.disabled, c.disabled);
  }
}

TEST(PointerRouter, ClickNeedsTheReleaseOnThePressedWidget) {
  Layers f;
  UiButton* front = f.engine().FindByPath("/Canvas/Front")->GetComponent<UiButton>();
  f.input().PushPointerDown(kMousePointer, f.Screen({700, 540}));
  // The press needs a frame of its own, or Pressed() could not be seen before the release.
  f.Frames(1);
  EXPECT_TRUE(front->Pressed());
  f.input().PushPointerMove(kMousePointer, f.Screen({500, 780}));
  // Move and release go into the same frame, in this order, and end over Back, which was never
  // pressed.
  f.input().PushPointerUp(kMousePointer, f.Screen({500, 780}));
  f.Frames(1);
  EXPECT_FALSE(front->Pressed()) << "the release still reaches the pressed widget";
  EXPECT_EQ(f.front, 0);
  EXPECT_EQ(f.back, 0) << "releasing over another widget clicks neither";
}

TEST(PointerRouter, EachTouchIsItsOwnPointer) {
  Layers f;
  UiButton* front = f.engine().FindByPath("/Canvas/Front")->GetComponent<UiButton>();
  f.input().PushPointerDown(1, f.Screen({700, 540}));
  f.Frames(1);
  // Pointer 2 goes down and up on Back while pointer 1 still holds Front, so press state has to be
  // kept per pointer.
  f.Tap({500, 780}, 2);
  EXPECT_TRUE(front->Pressed()) << "a held touch stays held while another taps";
  EXPECT_EQ(f.back, 1);
  f.input().PushPointerUp(1, f.Screen({700, 540}));
  f.Frames(1);
  EXPECT_EQ(f.front, 1);
}

TEST(PointerRouter, LostPointerReleasesWithoutClick) {
  Layers f;
  UiButton* front = f.engine().FindByPath("/Canvas/Front")->GetComponent<UiButton>();
  f.input().PushPointerDown(kMousePointer, f.Screen({700, 540}));
  f.Frames(1);
  // Unlike a pushed pointer-up, this carries no position. The pointer was last over Front, where
  // an ordinary release would have clicked.
  f.input().PushReleaseAll();  // the window lost focus
  f.Frames(1);
  EXPECT_FALSE(front->Pressed());
  EXPECT_EQ(f.front, 0);
}

TEST(PointerRouter, HiddenOrTurnedWidgetsAreHitWhereTheyShow) {
  Layers f;
  SceneObject& front = *f.engine().FindByPath("/Canvas/Front");
  front.SetLocalScale({0, 0, 0});  // hidden by scaling to nothing
  // With no area left, Front cannot catch the tap, which falls through to Back beneath it.
  f.Tap({700, 540});
  EXPECT_EQ(f.front, 0);
  EXPECT_EQ(f.back, 1);

  front.SetLocalScale({1, 1, 1});
  front.SetLocalEulerAngles({0, 0, 90});  // 300x200 turned: now 200 wide, 300 tall
  // Turned, Front covers 600..800 by 390..690. The height 680 is inside that but beyond the
  // unturned top edge at 640.
  f.Tap({700, 540 + 140});
  EXPECT_EQ(f.front, 1);
  // The reverse check: x = 840 is inside the unturned right edge at 850 but outside the turned one
  // at 800, so Back gets its second click.
  f.Tap({700 + 140, 540});
  EXPECT_EQ(f.front, 1);
  EXPECT_EQ(f.back, 2);
}

TEST(PointerRouter, ChildImageRoutesToItsButtonAndPlainImagesGetHooks) {
  UiFixture f;
  int clicks = 0;
  UiButton& button = f.AddButton("Button", {960, 540}, {400, 200}, &clicks);
  // The icon sits in the middle of the button, so a tap at (960, 540) meets the icon's image
  // first.
  SceneObject& icon = f.AddRect("Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}, &button.Object());
  icon.AddComponent<UiImage>();
  // With a zero pivot the position is the lower left corner: the pad spans 100..300 both ways and
  // (200, 200) is its middle.
  SceneObject& pad = f.AddRect("Pad", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
  pad.AddComponent<UiImage>();
  auto& hooks = pad.AddComponent<HookRecorder>();
  f.Frames(1);

  f.Tap({960, 540});
  EXPECT_EQ(clicks, 1) << "the icon is part of its button";
  f.Tap({200, 200});
  EXPECT_EQ(hooks.downs, 1);
  EXPECT_EQ(hooks.ups, 1);
  EXPECT_EQ(hooks.clicks, 1);
}

TEST(PointerRouter, SliderFollowsTheDrag) {
  UiFixture f;
  // The track runs from x = 100 to x = 1100, so x = 850 is three quarters along: 0.75 of the range
  // 0..10 gives 7.5.
  SceneObject& o = f.AddRect("Slider", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {1000, 50});
  auto& slider = o.AddComponent<UiSlider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  f.Frames(1);
  f.input().PushPointerDown(kMousePointer, f.Screen({100, 125}));
  f.Frames(1);
  EXPECT_FLOAT_EQ(slider.Value(), 0.0f);
  f.input().PushPointerMove(kMousePointer, f.Screen({850, 300}));  // off the track vertically still drags
  f.Frames(1);
  EXPECT_NEAR(slider.Value(), 7.5f, 1e-4f);
  f.input().PushPointerUp(kMousePointer, f.Screen({850, 300}));
  // Pushed after the release but in the same frame, so the events must be handled in order; taken
  // as a drag, this move would pull the value back to 0.
  f.input().PushPointerMove(kMousePointer, f.Screen({100, 125}));
  f.Frames(1);
  EXPECT_NEAR(slider.Value(), 7.5f, 1e-4f) << "released: moving no longer drags";
}

TEST(PointerRouter, MouseHoverMarksOneButton) {
  Layers f;
  UiButton* front = f.engine().FindByPath("/Canvas/Front")->GetComponent<UiButton>();
  UiButton* back = f.engine().FindByPath("/Canvas/Back")->GetComponent<UiButton>();
  // The position alone decides the hover, as the movement passed along is zero. Both buttons lie
  // under this point and only the upper one may be marked.
  f.input().PushMouseMove(f.Screen({700, 540}), {0, 0});
  f.Frames(1);
  EXPECT_TRUE(front->Hovered());
  EXPECT_FALSE(back->Hovered());
  f.input().PushMouseMove(f.Screen({500, 780}), {0, 0});
  f.Frames(1);
  EXPECT_FALSE(front->Hovered());
  EXPECT_TRUE(back->Hovered());
}
