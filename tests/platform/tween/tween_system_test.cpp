/*
 * Plays tweens through a real engine, frame by frame, and checks the values they leave on scene
 * objects. Tweens(engine) gives the system, its methods start a tween and return a handle, and
 * chained calls on that handle set ease, loops, delay, clock and callbacks before the first frame
 * plays. Each harness frame then moves the tweens on by about a sixtieth of a second, so 60 frames
 * finish a one-second tween. Values on the way are compared with a tolerance, while most end
 * values must match exactly.
 */
#include "platform/tween/tween_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/engine.h"
#include "support/test_support.h"

namespace platform {
namespace {

using testing_support::EngineHarness;

class TweenSystemTest : public ::testing::Test {
 protected:
  SceneObject& Make(const char* name, SceneObject* parent = nullptr) { return engine().CreateObject(name, parent); }
  Engine& engine() { return harness.engine(); }

  EngineHarness harness;
  // Bound to the system of the harness's engine, so harness has to be declared first.
  TweenSystem& tweens = Tweens(harness.engine());
};

TEST_F(TweenSystemTest, ReachesTheEndValueOnTheFrameItsTimeIsUpAndCompletesOnce) {
  SceneObject& box = Make("Box");
  int completed = 0;
  tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 1.0).OnComplete([&] { ++completed; });

  harness.Frames(59);  // 0.98 s
  // kFrame is in microseconds, hence the division by 1e6.
  EXPECT_NEAR(box.LocalPosition().x, 10.0f * 59 * EngineHarness::kFrame / 1e6f, 1e-3f);
  EXPECT_EQ(completed, 0);
  harness.Frames(1);
  // Compared exactly: the last frame has to land on the end value itself, not on a rounded step
  // close to it.
  EXPECT_EQ(box.LocalPosition(), Vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(completed, 1);
  harness.Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// A tween made during a frame waits for the next one, as a routine's wait does.
struct MovesOnStart : Component {
  // Start runs inside the first frame, so the tween is made while that frame is under way. The box
  // is still at 0 after it and one frame along after the next.
  void Start() override { Tweens(GetEngine()).MoveLocal(Object(), Vec3(10.0f, 0.0f, 0.0f), 1.0); }
};

TEST_F(TweenSystemTest, PlaysFromTheFrameAfterTheOneItWasMadeIn) {
  SceneObject& box = Make("Box");
  box.AddComponent<MovesOnStart>();
  harness.Frames(1);
  EXPECT_EQ(box.LocalPosition().x, 0.0f);
  harness.Frames(1);
  EXPECT_NEAR(box.LocalPosition().x, 10.0f * EngineHarness::kFrame / 1e6f, 1e-5f);
}

TEST_F(TweenSystemTest, EasesTheProgress) {
  SceneObject& box = Make("Box");
  tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 1.0).SetEase(Ease::InQuad);
  harness.Frames(30);  // half way in time, a quarter of the way in value
  EXPECT_NEAR(box.LocalPosition().x, 2.5f, 1e-3f);
}

TEST_F(TweenSystemTest, PingPongForeverGoesOutAndBackWithoutEnd) {
  SceneObject& box = Make("Box");
  int loops = 0, completed = 0;
  tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 1.0)
      .SetLoops(kForever, LoopType::PingPong)
      .OnStepComplete([&] { ++loops; })
      .OnComplete([&] { ++completed; });
  harness.Frames(90);  // 1.5 s: half way back
  EXPECT_NEAR(box.LocalPosition().x, 5.0f, 1e-3f);
  harness.Frames(30);  // 2 s: back at the start
  EXPECT_NEAR(box.LocalPosition().x, 0.0f, 1e-3f);
  EXPECT_EQ(loops, 2);
  harness.Seconds(100);
  // 100 more seconds add 100 one-second loops to the 2 already done. OnStepComplete fires for each
  // pass, out or back.
  EXPECT_EQ(loops, 102);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenSystemTest, RestartLoopsJumpBackThenCompleteAtTheEnd) {
  SceneObject& box = Make("Box");
  int loops = 0, completed = 0;
  auto tween = tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 0.5)
                   .SetLoops(3)
                   .OnStepComplete([&] { ++loops; })
                   .OnComplete([&] { ++completed; });
  harness.Frames(45);  // 0.75 s: half way through the second loop
  EXPECT_NEAR(box.LocalPosition().x, 5.0f, 1e-2f);
  EXPECT_EQ(tween.CompletedLoops(), 1);
  harness.Frames(45);
  EXPECT_EQ(box.LocalPosition().x, 10.0f);
  EXPECT_EQ(loops, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenSystemTest, ScaledTweensStandStillAtTimeScaleZeroAndRealTimeOnesGoOn) {
  SceneObject& scaled = Make("Scaled");
  SceneObject& real = Make("Real");
  tweens.MoveLocal(scaled, Vec3(10.0f, 0.0f, 0.0f), 1.0);
  tweens.MoveLocal(real, Vec3(10.0f, 0.0f, 0.0f), 1.0).SetClock(TweenClock::Real);
  // 6 frames bring both to 1. The next 30 move only the real-time tween, to 36 / 60 of 10 = 6, and
  // the last 6 take the scaled one on to 12 / 60 of 10 = 2, with no jump for the time it stood
  // still.
  harness.Frames(6);
  const float before = scaled.LocalPosition().x;
  engine().Time().SetTimeScale(0.0f);
  harness.Frames(30);
  EXPECT_EQ(scaled.LocalPosition().x, before);
  EXPECT_NEAR(real.LocalPosition().x, 6.0f, 1e-2f);
  engine().Time().SetTimeScale(1.0f);
  harness.Frames(6);
  EXPECT_NEAR(scaled.LocalPosition().x, 2.0f, 1e-2f);
}

TEST_F(TweenSystemTest, PauseResumeAndKillReachAnObjectAndItsChildrenOnly) {
  SceneObject& panel = Make("Panel");
  SceneObject& button = Make("Button", &panel);
  SceneObject& icon = Make("Icon", &button);
  SceneObject& other = Make("Other");
  for (SceneObject* o : {&panel, &button, &icon, &other}) tweens.MoveLocal(*o, Vec3(10.0f, 0.0f, 0.0f), 1.0);

  EXPECT_EQ(tweens.PauseAll(panel), 3);
  harness.Frames(30);
  EXPECT_EQ(icon.LocalPosition().x, 0.0f);
  EXPECT_EQ(panel.LocalPosition().x, 0.0f);
  EXPECT_NEAR(other.LocalPosition().x, 5.0f, 1e-2f);

  // Resuming part of the tree works even though the pause was set from the panel above it.
  EXPECT_EQ(tweens.ResumeAll(button), 2);  // the button and its icon, not the panel
  harness.Frames(30);
  EXPECT_NEAR(icon.LocalPosition().x, 5.0f, 1e-2f);
  EXPECT_EQ(panel.LocalPosition().x, 0.0f);

  // The panel's own tween is still paused and is counted too. Killing leaves each object where it
  // is, so the icon stays at 5.
  EXPECT_EQ(tweens.KillAll(panel), 3);
  EXPECT_EQ(tweens.CountOf(panel), 0u);
  harness.Frames(30);
  EXPECT_NEAR(icon.LocalPosition().x, 5.0f, 1e-2f);
  EXPECT_EQ(other.LocalPosition().x, 10.0f);
}

TEST_F(TweenSystemTest, EndsSilentlyWhenItsTargetIsDestroyed) {
  SceneObject& box = Make("Box");
  bool completed = false;
  auto tween = tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 1.0).OnComplete([&] { completed = true; });
  harness.Frames(10);
  engine().Destroy(box);
  // Destroying the target doesn't remove the tween at once. It is still counted here and goes when
  // later frames are played.
  EXPECT_EQ(tweens.ActiveCount(), 1u);
  harness.Frames(120);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenSystemTest, EndsWithTheComponentItIsLinkedTo) {
  SceneObject& box = Make("Box");
  auto& owner = box.AddComponent<Component>();
  bool completed = false;
  auto tween = tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 1.0).LinkTo(owner).OnComplete([&] { completed = true; });
  harness.Frames(10);
  // The box itself lives on. The 10 + 60 frames would have been enough to reach 10, so a smaller x
  // shows that the link ended the tween.
  engine().Destroy(owner);
  harness.Frames(60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_LT(box.LocalPosition().x, 10.0f);
}

TEST_F(TweenSystemTest, ReadsItsStartValueWhenTheDelayIsOver) {
  SceneObject& box = Make("Box");
  tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 1.0).SetDelay(0.5);
  // 15 frames are half the delay, so the box is moved while the tween is still waiting.
  harness.Frames(15);
  box.SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
  harness.Frames(15);  // the delay is over: the tween starts from where the box is now
  EXPECT_NEAR(box.LocalPosition().x, 2.0f, 1e-2f);
  harness.Frames(30);
  // Half way from the 2 read after the delay to the end at 10: 2 + 8 * 0.5 = 6. A start value read
  // at creation would give 5.
  EXPECT_NEAR(box.LocalPosition().x, 6.0f, 1e-2f);
  harness.Frames(30);
  EXPECT_EQ(box.LocalPosition().x, 10.0f);
}

TEST_F(TweenSystemTest, RotatesAFullTurnAboutTheObjectsOwnAxis) {
  SceneObject& wheel = Make("Wheel");
  wheel.SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // its own z now points along the world's -y
  const Vec3 up_before = wheel.Up();
  // A full turn ends in the orientation it began with, so blending from start to end orientation
  // would not move at all. The check at half way is what shows that the wheel really turns.
  tweens.RotateBy(wheel, Vec3(0.0f, 0.0f, 360.0f), 1.0);
  harness.Frames(30);
  const Vec3 axis = wheel.Forward();
  EXPECT_NEAR(glm::dot(axis, Vec3(0.0f, -1.0f, 0.0f)), 1.0f, 1e-4f) << "the turning axis stays put";
  EXPECT_NEAR(glm::dot(wheel.Up(), up_before), -1.0f, 1e-3f) << "half a turn";
  harness.Frames(30);
  EXPECT_NEAR(glm::dot(wheel.Up(), up_before), 1.0f, 1e-5f);
}

TEST_F(TweenSystemTest, KillCanCompleteATweenAtOnce) {
  SceneObject& box = Make("Box");
  int completed = 0;
  auto tween = tweens.ScaleTo(box, Vec3(2.0f), 1.0).SetLoops(2, LoopType::Restart).OnComplete([&] { ++completed; });
  harness.Frames(10);
  // Killed in the first of two loops, it jumps straight to the end value and completes once.
  // Killing it again through the same handle does nothing.
  tween.Kill(true);
  EXPECT_EQ(box.LocalScale(), Vec3(2.0f));
  EXPECT_EQ(completed, 1);
  tween.Kill(true);
  EXPECT_EQ(completed, 1);

  auto silent = tweens.ScaleTo(box, Vec3(5.0f), 1.0).OnComplete([&] { ++completed; });
  // Without the argument a kill neither applies the end value nor calls OnComplete, so the scale
  // stays at 2 from the first tween.
  silent.Kill();
  harness.Frames(60);
  EXPECT_EQ(box.LocalScale(), Vec3(2.0f));
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenSystemTest, ACompletionCallbackCanStartTheNextTween) {
  SceneObject& box = Make("Box");
  TweenHandle second;
  // Adds a tween while the system is in the middle of playing them. The handle is captured by
  // reference, so it has to outlive the callback.
  tweens.MoveLocal(box, Vec3(10.0f, 0.0f, 0.0f), 0.5).OnComplete([&] {
    second = tweens.MoveLocal(box, Vec3(20.0f, 0.0f, 0.0f), 0.5);
  });
  harness.Frames(30);
  EXPECT_EQ(box.LocalPosition().x, 10.0f);
  EXPECT_TRUE(second.IsActive());
  harness.Frames(30);
  EXPECT_EQ(box.LocalPosition().x, 20.0f);
}

TEST_F(TweenSystemTest, MovingLocalXLeavesTheOtherAxesFree) {
  SceneObject& box = Make("Box");
  box.SetLocalPosition(Vec3(0.0f, 5.0f, 7.0f));
  tweens.MoveLocalX(box, 10.0f, 1.0);
  harness.Frames(30);
  Vec3 p = box.LocalPosition();
  // Changes y half way through. A tween that wrote back the whole position it started from would
  // return y to 5.
  p.y = 3.0f;
  box.SetLocalPosition(p);
  harness.Frames(30);
  EXPECT_EQ(box.LocalPosition(), Vec3(10.0f, 3.0f, 7.0f));
}

TEST_F(TweenSystemTest, ABadDurationIsReportedAndPlaysAsInstant) {
  SceneObject& box = Make("Box");
  // The negative duration acts like zero, so a single frame reaches the end. The log line has to
  // name the object by its path.
  tweens.MoveLocal(box, Vec3(1.0f), -2.0);
  harness.Frames(1);
  EXPECT_EQ(box.LocalPosition(), Vec3(1.0f));
  bool reported = false;
  for (const auto& line : engine().Log().Lines()) reported |= line.find("/Box") != std::string::npos;
  EXPECT_TRUE(reported);
}

// The positions a shake visits, frame by frame, in a fresh engine.
std::vector<Vec3> ShakeTrace(std::uint32_t seed) {
  EngineHarness h;
  TweenSystem& tweens = Tweens(h.engine());
  // Seeded before the shake is started, in an engine of its own, so that two traces can differ
  // only by their seed.
  tweens.Reseed(seed);
  SceneObject& box = h.engine().CreateObject("Box");
  box.SetLocalPosition(Vec3(1.0f, 2.0f, 3.0f));
  ShakeSettings s;
  s.duration = 1.0;
  s.strength = Vec3(2.0f);
  tweens.ShakePosition(box, s);
  std::vector<Vec3> trace;
  // The shake lasts 60 frames; the two extra ones catch it at rest.
  for (int i = 0; i < 62; ++i) {
    h.Frames(1);
    trace.push_back(box.LocalPosition());
  }
  return trace;
}

TEST(TweenShake, IsRepeatableForASeedFadesOutAndComesBackToRest) {
  const auto trace = ShakeTrace(9);
  EXPECT_EQ(trace, ShakeTrace(9));
  EXPECT_NE(trace, ShakeTrace(10));
  EXPECT_EQ(trace.back(), Vec3(1.0f, 2.0f, 3.0f));

  float early = 0.0f, late = 0.0f;
  for (int i = 0; i < 30; ++i) {
    // The largest distance from rest in the first 30 frames is held against that of the next 30,
    // which must be below three quarters of it.
    early = std::max(early, glm::length(trace[i] - Vec3(1.0f, 2.0f, 3.0f)));
    late = std::max(late, glm::length(trace[i + 30] - Vec3(1.0f, 2.0f, 3.0f)));
  }
  EXPECT_GT(early, 1.0f);
  EXPECT_LT(late, early * 0.75f);
}

TEST_F(TweenSystemTest, SnappingShakesInWholeUnits) {
  SceneObject& box = Make("Box");
  ShakeSettings s;
  s.strength = Vec3(5.0f, 5.0f, 0.0f);
  s.snapping = true;
  tweens.ShakePosition(box, s);
  for (int i = 0; i < 60; ++i) {
    harness.Frames(1);
    const Vec3 p = box.LocalPosition();
    // Checked in each frame, not only at the swing points, so the rounding has to apply to the
    // values between them as well.
    ASSERT_EQ(p, glm::round(p)) << "frame " << i;
  }
}

}  // namespace
}  // namespace platform
