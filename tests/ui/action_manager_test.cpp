/*
 * Pins down what the motion types do to an object's scale, rotation or position by ticking the
 * engine a known number of frames and reading the transform. Acting builds an object with one
 * motion, which begins on the following tick, so the tests spend one extra frame before they
 * count. Blinks are checked through the list of toggles from BlinkToggles, the other motions by
 * their pose at chosen frames, and the tween count tells whether a motion has ended, goes on or
 * has piled up.
 */
#include "ui/action_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/os/os_services.h"
#include "platform/tween/tween_system.h"
#include "support/test_support.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using testing_support::EngineHarness;

class ActionManagerTest : public ::testing::Test {
 protected:
  // A fixed seed repeats the same random draws in each run, so the test that expects both blink
  // waits to turn up cannot pass or fail by luck.
  ActionManagerTest() { platform::OsServices::Of(harness.engine()).Random().Seed(7); }

  // The action starts with the component, on the next frame.
  SceneObject& Acting(MotionActionType type, Vec3 scale = Vec3(1.0f), SceneObject* parent = nullptr) {
    SceneObject& object = harness.engine().CreateObject("Element", parent);
    object.SetLocalScale(scale);
    object.AddComponent<ActionManager>().actionType = type;
    return object;
  }

  struct Toggle {
    int frame;  // frames since the action started
    bool shown;
  };
  // Runs the blink of an object that has just started for some frames and lists its toggles.
  std::vector<Toggle> BlinkToggles(SceneObject& object, int frames) {
    std::vector<Toggle> toggles;
    // The baseline is the scale before the first counted frame, so call this after the starting
    // frame; a later start would shift every recorded frame number.
    float x = object.LocalScale().x;
    for (int f = 1; f <= frames; ++f) {
      harness.Frames(1);
      if (object.LocalScale().x != x) {
        x = object.LocalScale().x;
        toggles.push_back({f, x != 0.0f});
        // Also covers an element that starts at (0, 1, 1): once toggled, its three axes must
        // agree.
        EXPECT_EQ(object.LocalScale(), Vec3(x)) << "a blink shows or hides on every axis";
      }
    }
    return toggles;
  }

  EngineHarness harness;
  // Bound to the harness's present engine and declared after it, because members are initialised
  // in order. Calling Restart in a test would leave this reference dangling.
  platform::TweenSystem& tweens = platform::Tweens(harness.engine());
};

// 0.1 s is 6 frames at 60 Hz, 0.2 s 12, 2 s 120 and 3 s 180.
TEST_F(ActionManagerTest, BlinkHidesAndShowsEveryFifthOfASecond) {
  SceneObject& element = Acting(MotionActionType::BLINK);
  harness.Frames(1);  // starts
  // 96 frames hold exactly eight toggles, at frames 12, 24 and so on to 96.
  const auto toggles = BlinkToggles(element, 12 * 8);
  ASSERT_EQ(toggles.size(), 8u);
  for (std::size_t i = 0; i < toggles.size(); ++i) {
    EXPECT_EQ(toggles[i].frame, 12 * static_cast<int>(i + 1));
    EXPECT_EQ(toggles[i].shown, i % 2 == 1) << "hidden first, then shown, and so on";
  }
}

TEST_F(ActionManagerTest, BlinkEyeOnAHiddenElementFlashesThenStaysShutTwoOrThreeSeconds) {
  SceneObject& element = Acting(MotionActionType::BLINKEYE, Vec3(0.0f, 1.0f, 1.0f));
  harness.Frames(1);
  // 40 s is long enough even if each wait is the long one: two toggles by frame 12, then a pair
  // every 180 + 6 frames, gives 26 by frame 2400.
  const auto toggles = BlinkToggles(element, 60 * 40);
  ASSERT_GE(toggles.size(), 20u);
  EXPECT_EQ(toggles[0].frame, 6);
  EXPECT_TRUE(toggles[0].shown);
  EXPECT_EQ(toggles[1].frame, 12);
  EXPECT_FALSE(toggles[1].shown);
  std::set<int> shut_for;
  // The first two toggles are the opening flash, checked above. From here a toggle to shown closes
  // a shut spell and a toggle to hidden closes an open one, so held is the length of the spell
  // just ended.
  for (std::size_t i = 2; i < toggles.size(); ++i) {
    const int held = toggles[i].frame - toggles[i - 1].frame;
    if (toggles[i].shown) {
      shut_for.insert(held);
      EXPECT_TRUE(held == 120 || held == 180) << "shut for " << held << " frames";
    } else {
      EXPECT_EQ(held, 6) << "open for a blink only";
    }
  }
  EXPECT_EQ(shut_for, (std::set<int>{120, 180})) << "both waits are drawn";
}

TEST_F(ActionManagerTest, BlinkEyeOnAVisibleElementClosesFirst) {
  SceneObject& element = Acting(MotionActionType::BLINKEYE);
  harness.Frames(1);
  // 240 frames fit the first three toggles even with the long wait: 6 + 180 + 6 = 192.
  const auto toggles = BlinkToggles(element, 60 * 4);
  ASSERT_GE(toggles.size(), 3u);
  EXPECT_EQ(toggles[0].frame, 6);
  EXPECT_FALSE(toggles[0].shown);
  const int shut = toggles[1].frame - toggles[0].frame;
  EXPECT_TRUE(shut == 120 || shut == 180);
  EXPECT_TRUE(toggles[1].shown);
  EXPECT_EQ(toggles[2].frame - toggles[1].frame, 6);
}

TEST_F(ActionManagerTest, Rotate360FlipYTurnsOnceAndStops) {
  SceneObject& element = Acting(MotionActionType::ROTATE360FLIPY);
  harness.Frames(1);
  harness.Frames(24);  // 0.4 s: half way round
  // A half turn looks the same in either direction; the quarter-turn test below settles which way
  // it goes.
  EXPECT_NEAR(glm::dot(element.Forward(), Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
  harness.Frames(24);
  EXPECT_NEAR(glm::dot(element.Forward(), Vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-5f);
  EXPECT_EQ(tweens.CountOf(element), 0u);
  const auto rotation = element.LocalRotation();
  harness.Seconds(3);
  // Exact equality, since nothing may touch the rotation once the tween is gone.
  EXPECT_EQ(element.LocalRotation(), rotation);
}

TEST_F(ActionManagerTest, Rotate360FlipYTurnsTheOtherWay) {
  SceneObject& element = Acting(MotionActionType::ROTATE360FLIPY);
  harness.Frames(1 + 12);  // a quarter of the way: -90 degrees about y
  EXPECT_NEAR(glm::dot(element.Forward(), Vec3(-1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f);
  EXPECT_NEAR(element.Up().y, 1.0f, 1e-5f);
}

TEST_F(ActionManagerTest, EndlessRotationsKeepTurning) {
  struct Case {
    MotionActionType type;
    int frames;  // to half a turn
    Vec3 axis;
  };
  // Half a turn takes 30 frames about z and 450 about y, so full turns last 1 s and 15 s.
  for (const Case& c : {Case{MotionActionType::ROTATE3602D, 30, Vec3(0, 0, 1)}, Case{MotionActionType::ROTATE360, 450, Vec3(0, 1, 0)}}) {
    SCOPED_TRACE(platform::EnumNames<MotionActionType>::names[static_cast<int>(c.type)]);
    SceneObject& element = Acting(c.type);
    harness.Frames(1 + c.frames);
    const Vec3 untouched = c.axis;
    // Half a turn about z takes Right to (-1, 0, 0), and about y takes Forward to (0, 0, -1), so x
    // + z is -1 in both cases.
    const Vec3 turned = c.axis.z != 0.0f ? element.Right() : element.Forward();
    EXPECT_NEAR(glm::dot(element.LocalRotation() * untouched, untouched), 1.0f, 1e-4f);
    EXPECT_NEAR(turned.x + turned.z, -1.0f, 1e-3f) << "half a turn";
    // Ten more full turns, after which the one tween must still be running.
    harness.Frames(c.frames * 20);
    EXPECT_EQ(tweens.CountOf(element), 1u);
    harness.engine().Destroy(element);
    harness.Frames(1);
  }
}

TEST_F(ActionManagerTest, RotatePingPongsAQuarterTurnBack) {
  SceneObject& element = Acting(MotionActionType::ROTATE);
  harness.Frames(1 + 36);  // 0.6 s
  // 36 frames out to -90 degrees and 36 back, so the swing returns the way it came instead of
  // turning on.
  EXPECT_NEAR(platform::ToEulerDegrees(element.LocalRotation()).z, -90.0f, 0.1f);
  harness.Frames(36);
  EXPECT_NEAR(platform::ToEulerDegrees(element.LocalRotation()).z, 0.0f, 0.1f);
}

TEST_F(ActionManagerTest, ScalePulsesToTheAbsoluteScaleWithAFlatZ) {
  SceneObject& element = Acting(MotionActionType::SCALE, Vec3(0.8f));
  harness.Frames(1);
  float lowest_z = 1.0f, highest_x = 0.0f;
  for (int f = 0; f < 60; ++f) {
    harness.Frames(1);
    lowest_z = std::min(lowest_z, element.LocalScale().z);
    highest_x = std::max(highest_x, element.LocalScale().x);
  }
  EXPECT_NEAR(lowest_z, 0.0f, 1e-3f);
  // The peak is 1.1 itself and not a multiple of the start, which would be 0.8 * 1.1 = 0.88.
  EXPECT_NEAR(highest_x, 1.1f, 1e-3f);
  EXPECT_NEAR(element.LocalScale().x, 0.8f, 1e-3f) << "back at the start after a full swing";
}

TEST_F(ActionManagerTest, ShakeAndPunchSwingAboutTheStartPosition) {
  SceneObject& shaken = Acting(MotionActionType::SHAKE);
  SceneObject& punched = Acting(MotionActionType::PUNCH);
  // Moved before the first tick, so the shake has to take its centre from where the object stands
  // when the motion starts.
  shaken.SetLocalPosition(Vec3(5.0f));
  harness.Frames(1);
  float furthest_shake = 0.0f, furthest_punch = 0.0f;
  for (int f = 0; f < 60 * 3; ++f) {
    harness.Frames(1);
    const Vec3 s = shaken.LocalPosition() - Vec3(5.0f);
    // The limit of 2 holds for each axis alone; the offset's length may be greater.
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(s[axis]), 2.0f + 1e-4f);
    furthest_shake = std::max(furthest_shake, glm::length(s));
    const Vec3 p = punched.LocalPosition();
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_LE(std::abs(p.x), 20.0f + 1e-4f);
    furthest_punch = std::max(furthest_punch, std::abs(p.x));
  }
  EXPECT_GT(furthest_shake, 1.0f);
  EXPECT_GT(furthest_punch, 10.0f);
  EXPECT_EQ(tweens.CountOf(shaken), 1u);
  EXPECT_EQ(tweens.CountOf(punched), 1u);
}

TEST_F(ActionManagerTest, PausesResumesAndStopsEveryTweenOfAnObjectAndItsChildren) {
  SceneObject& panel = harness.engine().CreateObject("Panel");
  auto& controls = panel.AddComponent<ActionManager>();
  controls.actionType = MotionActionType::ROTATE3602D;
  SceneObject& blinking = Acting(MotionActionType::BLINK, Vec3(1.0f), &panel);
  SceneObject& apart = Acting(MotionActionType::BLINK);
  // One frame to start and six of the twelve before the first hide, so the pause lands halfway
  // through a blink step.
  harness.Frames(1 + 6);

  controls.PauseAllInScene(panel);
  harness.Frames(12);
  EXPECT_EQ(blinking.LocalScale().x, 1.0f) << "held while paused";
  // The element outside the panel has run 18 frames and hid at 12, which shows that the pause
  // covers only the given object and its children.
  EXPECT_EQ(apart.LocalScale().x, 0.0f);
  controls.ResumeAllInScene(panel);
  // The six frames left over from before the pause complete the twelve, so paused time does not
  // count.
  harness.Frames(6);
  EXPECT_EQ(blinking.LocalScale().x, 0.0f);

  controls.StopAllInScene(panel);
  EXPECT_EQ(tweens.CountOf(panel), 0u);
  harness.Seconds(2);
  EXPECT_EQ(blinking.LocalScale().x, 0.0f) << "the blink cycle has ended";
  EXPECT_EQ(tweens.CountOf(apart), 1u);
}

TEST_F(ActionManagerTest, MotionsEndWithTheirObject) {
  // Values 0 to 8 each get an object of their own, which makes every one of them a root for the
  // loop below.
  for (int t = 0; t < 9; ++t) Acting(static_cast<MotionActionType>(t));
  harness.Frames(30);
  EXPECT_GT(tweens.ActiveCount(), 0u);
  for (SceneObject* root : harness.engine().Roots()) harness.engine().Destroy(*root);
  harness.Frames(2);
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
