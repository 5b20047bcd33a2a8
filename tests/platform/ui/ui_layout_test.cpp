#include <gtest/gtest.h>

#include "platform/ui/ui_layout.h"
#include "ui_fixture.h"

using namespace platform;
using namespace ui_testing;

namespace {

// A node's box on the screen: top left and bottom right pixels.
struct Pixels {
  Vec2 top_left, bottom_right;
};
Pixels OnScreen(const UiFrame& frame, const SceneObject& object) {
  const UiNode* node = frame.Find(object);
  EXPECT_NE(node, nullptr) << object.Name();
  if (!node) return {};
  const Vec2 a = frame.ToScreen(*node, node->to_canvas.Apply(Vec2(node->box.min.x, node->box.max.y)));
  const Vec2 b = frame.ToScreen(*node, node->to_canvas.Apply(Vec2(node->box.max.x, node->box.min.y)));
  return {a, b};
}

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.5f) << what;
  EXPECT_NEAR(got.y, want.y, 0.5f) << what;
}

}  // namespace

// Edge-anchored widgets keep their margins to their edges, centred ones stay centred, and
// sizes scale by the one factor that fits 1920x1080 into the window.
TEST(UiLayout, AnchorsFollowTheWindowAtEverySize) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  const Case cases[] = {
      {{1920, 1080}, 1.0f},
      {{1280, 1024}, 1280.0f / 1920.0f},  // squarer: width decides, the canvas grows taller
      {{2560, 1080}, 1.0f},               // wider: height decides, the canvas grows wider
      {{960, 540}, 0.5f},
  };
  UiFixture f;
  SceneObject& top_left = f.AddRect("TopLeft", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100});
  SceneObject& bottom_right = f.AddRect("BottomRight", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100});
  SceneObject& centre = f.AddRect("Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  SceneObject& bar = f.AddRect("Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 80});
  SceneObject& inside = f.AddRect("Inside", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}, &centre);

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    const UiFrame frame = BuildUiFrame(f.engine(), c.screen);
    const float s = c.scale;
    ExpectNear(OnScreen(frame, top_left).top_left, {20 * s, 20 * s}, "top left margin");
    ExpectNear(OnScreen(frame, bottom_right).bottom_right, {c.screen.x - 20 * s, c.screen.y - 20 * s}, "bottom right margin");
    const Pixels mid = OnScreen(frame, centre);
    ExpectNear((mid.top_left + mid.bottom_right) * 0.5f, c.screen * 0.5f, "centre");
    EXPECT_NEAR(mid.bottom_right.x - mid.top_left.x, 400 * s, 0.5f);
    const Pixels b = OnScreen(frame, bar);
    EXPECT_NEAR(b.bottom_right.x - b.top_left.x, c.screen.x - 40 * s, 0.5f) << "stretched bar";
    EXPECT_NEAR(b.bottom_right.y, c.screen.y, 0.5f) << "bar sits on the bottom edge";
    ExpectNear(OnScreen(frame, inside).top_left, {mid.bottom_right.x - 50 * s, mid.top_left.y}, "child in its parent's corner");
    // The widget model's own layout agrees once the frame has sized the canvas.
    const UiRect::Box box = bottom_right.GetComponent<UiRect>()->CanvasBox();
    EXPECT_NEAR(box.max.x, c.screen.x / s - 20, 0.01f);
  }
}

// A widget's transform scales and turns it (and its children) about its pivot, and moves it.
TEST(UiLayout, TransformActsAboutThePivot) {
  UiFixture f;
  SceneObject& panel = f.AddRect("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  SceneObject& child = f.AddRect("Child", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}, &panel);
  panel.SetLocalScale({2, 2, 1});
  panel.SetLocalPosition({100, 0, 0});
  UiFrame frame = BuildUiFrame(f.engine(), {1920, 1080});
  Pixels p = OnScreen(frame, panel);
  ExpectNear(p.top_left, {960 + 100 - 200, 540 - 100}, "scaled about the centre, then moved");
  ExpectNear(OnScreen(frame, child).bottom_right, {960 + 100 + 200, 540 - 100 + 40}, "child scales with it");

  panel.SetLocalScale({1, 1, 1});
  panel.SetLocalPosition({0, 0, 0});
  panel.SetLocalEulerAngles({0, 0, 90});  // a quarter turn: 200 wide becomes 200 tall
  frame = BuildUiFrame(f.engine(), {1920, 1080});
  const UiNode& node = *frame.Find(panel);
  EXPECT_TRUE(frame.Contains(node, {960, 540 - 90}));
  EXPECT_FALSE(frame.Contains(node, {960 + 90, 540}));
}
