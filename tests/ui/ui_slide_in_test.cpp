/*
 * Pins down how UI_SlideIn moves a panel's UiRect into and out of view. The fixture's Panel()
 * builds a fresh canvas with an inactive panel and stores panel and rect for the test to read. A
 * test sets up what it needs, activates the panel to start the slide, then runs frames and
 * compares anchoredPosition with kRest. Tests that loop over cases destroy the whole canvas and
 * run a frame before they build the next one.
 */
#include "ui/ui_slide_in.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

namespace {

using platform::SceneObject;
using platform::UiRect;
using platform::Vec2;
using testing_support::EngineHarness;

constexpr Vec2 kRest{120.0f, -40.0f};

class SlideInTest : public ::testing::Test {
 protected:
  // A panel on a 1920x1080 canvas; it is enabled, and so starts sliding, by the caller.
  UI_SlideIn& Panel(SlideType type, float smooth = 0.5f) {
    SceneObject& canvas = harness.engine().CreateObject("Canvas");
    canvas.AddComponent<platform::UiCanvas>();
    panel = &harness.engine().CreateObject("Panel", &canvas);
    // Inactive before the slide is added, so slideType and smooth are in place by the time the
    // caller enables the panel.
    panel->SetActive(false);
    rect = &panel->AddComponent<UiRect>();
    rect->anchoredPosition = kRest;
    auto& slide = panel->AddComponent<UI_SlideIn>();
    slide.slideType = type;
    slide.smooth = smooth;
    return slide;
  }

  EngineHarness harness;
  SceneObject* panel = nullptr;
  UiRect* rect = nullptr;
};

TEST_F(SlideInTest, HalvesTheRemainingWayEveryFrameFromOneScreenAway) {
  struct Case {
    SlideType type;
    Vec2 away;  // one screen, in the direction the panel comes from
  };
  for (const Case& c : {Case{SlideType::FromLeft, {-1920, 0}}, Case{SlideType::FromRight, {1920, 0}},
                        Case{SlideType::FromBottom, {0, -1080}}, Case{SlideType::FromTop, {0, 1080}}}) {
    SCOPED_TRACE(platform::EnumNames<SlideType>::names[static_cast<int>(c.type)]);
    UI_SlideIn& slide = Panel(c.type);
    panel->SetActive(true);
    // Checked before any frame has run: enabling alone must move the rect, for FromLeft from x 120
    // to -1800.
    EXPECT_EQ(rect->anchoredPosition, kRest + c.away) << "placed one screen away at once";
    EXPECT_EQ(slide.anchoredPosition, kRest);
    float share = 1.0f;
    for (int f = 0; f < 6; ++f) {
      harness.Frames(1);
      // Halving follows from the default smooth of 0.5, since 3 * 0.25 - 2 * 0.125 = 0.5. After
      // six frames 1/64 of the way is left, 30 units of 1920.
      share *= 0.5f;
      EXPECT_NEAR(glm::distance(rect->anchoredPosition, kRest + c.away * share), 0.0f, 1e-2f) << "frame " << f;
    }
    // Takes the canvas and the panel with it; panel and rect are stale from here until Panel()
    // sets them again.
    harness.engine().Destroy(panel->Root());
    harness.Frames(1);
  }
}

TEST_F(SlideInTest, OneScreenIsTheCanvasAsWideAsTheWindowShowsIt) {
  Panel(SlideType::FromLeft);
  panel->Parent()->GetComponent<platform::UiCanvas>()->SetSize(Vec2(2400.0f, 1080.0f));  // a 20:9 window
  panel->SetActive(true);
  EXPECT_EQ(rect->anchoredPosition, kRest - Vec2(2400.0f, 0.0f)) << "fully off screen";
}

TEST_F(SlideInTest, SmoothingIsASmoothStepOfTheClampedFactor) {
  // A factor of 0.2 covers 0.12 - 0.016 = 0.104 of the way in one frame; 1 and 3 both arrive at
  // once, and -1 clamps to 0 and leaves the panel a full screen away.
  for (float smooth : {0.2f, 1.0f, 3.0f, -1.0f}) {
    SCOPED_TRACE(smooth);
    Panel(SlideType::FromBottom, smooth);
    panel->SetActive(true);
    harness.Frames(1);
    const float u = std::clamp(smooth, 0.0f, 1.0f);
    const float s = 3 * u * u - 2 * u * u * u;
    EXPECT_NEAR(rect->anchoredPosition.y, kRest.y - 1080.0f * (1.0f - s), 1e-2f);
    harness.engine().Destroy(panel->Root());
    harness.Frames(1);
  }
}

TEST_F(SlideInTest, KeepsSlidingWhileTheGameIsPaused) {
  Panel(SlideType::FromLeft);
  harness.engine().Time().SetTimeScale(0.0f);
  panel->SetActive(true);
  // Thirty halvings leave about two millionths of a unit, so the tolerance is met only if the
  // steps ignore the time scale of 0.
  harness.Frames(30);
  EXPECT_NEAR(glm::distance(rect->anchoredPosition, kRest), 0.0f, 1e-3f);
}

TEST_F(SlideInTest, ReEnablingMidSlideStartsAScreenFromWhereThePanelIs) {
  UI_SlideIn& slide = Panel(SlideType::FromLeft);
  panel->SetActive(true);
  harness.Frames(1);  // half a screen left of rest
  panel->SetActive(false);
  panel->SetActive(true);
  // The panel stood at 120 - 960 = -840 when enabled again, so the new slide begins at -2760, not
  // at -1800.
  EXPECT_NEAR(rect->anchoredPosition.x, kRest.x - 960.0f - 1920.0f, 1e-2f);
  EXPECT_EQ(slide.startingPosition, rect->anchoredPosition);
}

TEST_F(SlideInTest, OpenWindowSlidesInAgain) {
  UI_SlideIn& slide = Panel(SlideType::FromRight);
  panel->SetActive(true);
  harness.Frames(30);
  slide.OpenWindow();
  EXPECT_NEAR(rect->anchoredPosition.x, kRest.x + 1920.0f, 1e-2f);
  harness.Frames(30);
  EXPECT_NEAR(rect->anchoredPosition.x, kRest.x, 1e-2f);
}

TEST_F(SlideInTest, CloseWindowGlidesVerticalPanelsUpAndOpenWindowBringsThemBack) {
  for (SlideType type : {SlideType::FromBottom, SlideType::FromTop}) {
    SCOPED_TRACE(platform::EnumNames<SlideType>::names[static_cast<int>(type)]);
    UI_SlideIn& slide = Panel(type);
    panel->SetActive(true);
    harness.Frames(30);
    slide.CloseWindow();
    harness.Frames(30);
    // The closing target is 1350 whatever the rest height; measured from kRest.y it would be 1310.
    // FromBottom panels leave upwards too.
    EXPECT_NEAR(rect->anchoredPosition.y, 1.25f * 1080.0f, 1e-2f);
    EXPECT_EQ(rect->anchoredPosition.x, kRest.x);

    slide.OpenWindow();
    const float from = type == SlideType::FromBottom ? -1080.0f : 1080.0f;
    EXPECT_NEAR(rect->anchoredPosition.y, kRest.y + from, 1e-2f) << "from its own edge again";
    harness.Frames(30);
    EXPECT_NEAR(glm::distance(rect->anchoredPosition, kRest), 0.0f, 1e-2f) << "back at rest";
    harness.engine().Destroy(panel->Root());
    harness.Frames(1);
  }
}

TEST_F(SlideInTest, CloseWindowSendsSidewaysPanelsOutByTheirOwnEdge) {
  for (SlideType type : {SlideType::FromLeft, SlideType::FromRight}) {
    UI_SlideIn& slide = Panel(type);
    panel->SetActive(true);
    harness.Frames(30);
    slide.CloseWindow();
    harness.Frames(30);
    const float side = type == SlideType::FromLeft ? -1.0f : 1.0f;
    EXPECT_NEAR(rect->anchoredPosition.x, side * 1.25f * 1920.0f, 1e-2f);
    EXPECT_EQ(rect->anchoredPosition.y, kRest.y);
    // Unlike the mid-slide case, enabling after a close must lead back to kRest, not to the place
    // the panel was closed to.
    panel->SetActive(false);
    panel->SetActive(true);  // enabling opens it again
    harness.Frames(30);
    EXPECT_NEAR(glm::distance(rect->anchoredPosition, kRest), 0.0f, 1e-2f);
    harness.engine().Destroy(panel->Root());
    harness.Frames(1);
  }
}

TEST_F(SlideInTest, APanelWithoutARectIsReportedAndLeftAlone) {
  SceneObject& bare = harness.engine().CreateObject("Bare");
  bare.AddComponent<UI_SlideIn>();
  harness.Frames(3);
  EXPECT_TRUE(harness.engine().Log().Contains("UI_SlideIn on /Bare has no UI rectangle to slide"));
}

}  // namespace
