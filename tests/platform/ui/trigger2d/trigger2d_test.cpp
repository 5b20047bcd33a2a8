/*
 * Checks which 2D trigger overlaps are reported, to whom and in what order. Boxes are placed on a
 * canvas, a frame is run so the overlaps are worked out, and each box's Listener keeps the lines
 * its hooks wrote. Moving, disabling or destroying a box therefore shows in the lists only after
 * the next frame. The lists grow through a test and are compared whole, so a repeated or missing
 * event fails as well as a wrong one.
 */
#include "platform/ui/trigger2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::EngineHarness;

// Writes what it hears as "enter Other" / "exit Other" ("exit -" when the other has gone).
struct Listener : Component {
  std::vector<std::string> heard;
  void OnTriggerEnter2D(const ContactEvent& e) override { heard.push_back("enter " + Name(e)); }
  void OnTriggerExit2D(const ContactEvent& e) override { heard.push_back("exit " + Name(e)); }
  // Also checks, on each event whose other object is still there, that the collider passed along
  // is that object's own.
  static std::string Name(const ContactEvent& e) {
    if (!e.other) return "-";
    EXPECT_EQ(e.otherCollider.Get(), e.other->GetComponent<BoxCollider2D>());
    return e.other->Name();
  }
};

// Box edges are easy to work out by hand: a box at c spans c - 50 to c + 50, and Vec2 with one
// number sets both coordinates.
class Trigger2DTest : public ::testing::Test {
 protected:
  Trigger2DTest() {
    canvas = &engine.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    // Called for its effect on the engine; the returned system is not needed here.
    Triggers2D(engine);
  }

  // A 100x100 box centred at `at` on the canvas.
  SceneObject& Box(const char* name, Vec2 at, bool trigger) {
    SceneObject& o = engine.CreateObject(name, canvas);
    auto& rect = o.AddComponent<UiRect>();
    // Both anchors at the canvas's lower left corner make anchoredPosition a plain canvas
    // coordinate.
    rect.anchorMin = rect.anchorMax = Vec2(0.0f);
    rect.anchoredPosition = at;
    o.AddComponent<BoxCollider2D>().isTrigger = trigger;
    o.AddComponent<Listener>();
    return o;
  }
  // Works only for objects made by Box, which adds the Listener; the result is not checked for
  // null.
  static std::vector<std::string>& Heard(SceneObject& o) { return o.GetComponent<Listener>()->heard; }
  static void MoveTo(SceneObject& o, Vec2 at) { o.GetComponent<UiRect>()->anchoredPosition = at; }

  EngineHarness harness;
  // Bound from harness, so it must stay declared after it: members are initialised in the order of
  // declaration.
  Engine& engine = harness.engine();
  SceneObject* canvas = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Trigger2DTest, BothSidesHearEnterAndExitOnce) {
  SceneObject& zone = Box("Zone", Vec2(500.0f), true);
  SceneObject& item = Box("Item", Vec2(800.0f), false);
  harness.Frames(1);
  MoveTo(item, Vec2(560.0f));
  // At 560 the item spans 510..610 and overlaps the zone's 450..550. Three frames of the same
  // overlap must still give a single enter.
  harness.Frames(3);
  MoveTo(item, Vec2(800.0f));
  harness.Frames(2);
  EXPECT_EQ(Heard(zone), (Lines{"enter Item", "exit Item"}));
  EXPECT_EQ(Heard(item), (Lines{"enter Zone", "exit Zone"}));
}

TEST_F(Trigger2DTest, OnlyPairsWithATriggerAreReported) {
  SceneObject& a = Box("A", Vec2(500.0f), false);
  SceneObject& b = Box("B", Vec2(520.0f), false);
  // The trigger pair stands far from A and B, so neither group can meet the other.
  SceneObject& t1 = Box("T1", Vec2(1500.0f), true);
  SceneObject& t2 = Box("T2", Vec2(1520.0f), true);
  harness.Frames(1);
  EXPECT_TRUE(Heard(a).empty());
  EXPECT_TRUE(Heard(b).empty());
  EXPECT_EQ(Heard(t1), (Lines{"enter T2"}));
  EXPECT_EQ(Heard(t2), (Lines{"enter T1"}));
}

TEST_F(Trigger2DTest, BoxesThatOnlyTouchDoNotOverlap) {
  SceneObject& zone = Box("Zone", Vec2(500.0f), true);
  Box("Item", Vec2(600.0f, 500.0f), false);  // edges meet at x = 550
  harness.Frames(1);
  EXPECT_TRUE(Heard(zone).empty());
}

TEST_F(Trigger2DTest, SizeAndOffsetReplaceTheRectsBox) {
  SceneObject& zone = Box("Zone", Vec2(500.0f), true);
  auto* collider = zone.GetComponent<BoxCollider2D>();
  // A zero in size means the rect's own extent is used for that axis alone.
  collider->size = Vec2(20.0f, 0.0f);  // 20 wide, the rect's 100 high
  collider->offset = Vec2(-200.0f, 0.0f);
  // Right on top of the zone's rect, yet clear of the moved collider, which spans only 290..310 in
  // x.
  SceneObject& item = Box("Item", Vec2(500.0f), false);
  harness.Frames(1);
  EXPECT_TRUE(Heard(zone).empty());
  MoveTo(item, Vec2(250.0f, 540.0f));  // spans 200..300 x, 490..590 y: meets 290..310, 450..550
  harness.Frames(1);
  EXPECT_EQ(Heard(zone), (Lines{"enter Item"}));
}

TEST_F(Trigger2DTest, DisablingOrHidingOneSideEndsItsOverlaps) {
  SceneObject& zone = Box("Zone", Vec2(500.0f), true);
  SceneObject& item = Box("Item", Vec2(520.0f), false);
  harness.Frames(1);
  // Only the collider goes off; the object and its Listener stay active, so both sides can hear
  // the exit.
  item.GetComponent<BoxCollider2D>()->SetEnabled(false);
  harness.Frames(1);
  EXPECT_EQ(Heard(zone), (Lines{"enter Item", "exit Item"}));
  EXPECT_EQ(Heard(item), (Lines{"enter Zone", "exit Zone"})) << "its object is still active";

  item.GetComponent<BoxCollider2D>()->SetEnabled(true);
  harness.Frames(1);
  item.SetActive(false);
  harness.Frames(1);
  EXPECT_EQ(Heard(zone), (Lines{"enter Item", "exit Item", "enter Item", "exit Item"}));
  // Enter, exit, enter: the last exit reaches the zone alone.
  EXPECT_EQ(Heard(item).size(), 3u) << "an inactive object runs no hooks";
}

TEST_F(Trigger2DTest, DestroyingOneSideTellsTheOtherOnly) {
  SceneObject& zone = Box("Zone", Vec2(500.0f), true);
  SceneObject& item = Box("Item", Vec2(520.0f), false);
  harness.Frames(1);
  // Taken before Destroy and read before another frame runs; the item may be gone after the frames
  // below, so don't read it later.
  auto& heard_by_item = Heard(item);
  engine.Destroy(item);
  EXPECT_EQ(heard_by_item, (Lines{"enter Zone"}));
  harness.Frames(2);
  EXPECT_EQ(Heard(zone), (Lines{"enter Item", "exit Item"})) << "the exit still names the object on its way out";
  EXPECT_EQ(Triggers2D(engine).OverlapCount(), 0u);
}

TEST_F(Trigger2DTest, AnExitComesBeforeAnEnterInTheSameFrame) {
  Box("Left", Vec2(300.0f), true);
  Box("Right", Vec2(700.0f, 300.0f), true);
  SceneObject& item = Box("Item", Vec2(300.0f), false);
  harness.Frames(1);
  // One jump from Left to Right without a frame in between, so the exit and the enter fall into
  // the same update.
  MoveTo(item, Vec2(700.0f, 300.0f));
  harness.Frames(1);
  EXPECT_EQ(Heard(item), (Lines{"enter Left", "exit Left", "enter Right"}));
}

TEST_F(Trigger2DTest, AColliderWithoutARectIsReportedOnce) {
  SceneObject& bare = engine.CreateObject("Bare", canvas);
  bare.AddComponent<BoxCollider2D>().isTrigger = true;
  Box("Item", Vec2(500.0f), false);
  // Several frames, because the complaint must not be repeated on each update.
  harness.Frames(5);
  std::size_t errors = 0;
  for (const auto& line : engine.Log().Lines())
    if (line.find("BoxCollider2D on /Canvas/Bare needs a UiRect") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1u);
}

// The first tween of a run may well be made by a trigger hook, which adds the tween system
// while the engine is going through its systems.
struct PulsesOnEnter : Component {
  void OnTriggerEnter2D(const ContactEvent&) override { Tweens(GetEngine()).ScaleTo(Object(), Vec3(2.0f), 0.5); }
};

TEST_F(Trigger2DTest, AHookCanBringInTheFirstTween) {
  struct Idle : EngineSystem {};
  engine.AddSystem(std::make_unique<Idle>());  // the systems' list is full: the next one moves it
  SceneObject& zone = Box("Zone", Vec2(500.0f), true);
  zone.AddComponent<PulsesOnEnter>();
  Box("Item", Vec2(520.0f), false);
  // Makes sure nothing has added the tween system yet, so that it is the hook that does.
  ASSERT_EQ(engine.GetSystem<TweenSystem>(), nullptr);
  // One frame for the hook to start the tween, then thirty for its half second to run out.
  harness.Frames(1 + 30);
  EXPECT_EQ(zone.LocalScale(), Vec3(2.0f));
}

}  // namespace
}  // namespace platform
