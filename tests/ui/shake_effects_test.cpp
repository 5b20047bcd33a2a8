/*
 * Checks the endless shake effects and the slide-in on a simulated clock: how far they move an
 * object, on which axes, and what remains when it is hidden or time stands still. A tween count of
 * one after long runs or repeated showing is the sign that shakes replace each other instead of
 * adding up. The last test runs the tweened motions beside a slide-in at time scale 0, to keep
 * apart the effects that follow scaled time and the one that does not.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"
#include "ui/action_manager.h"
#include "ui/ad_shake_scale.h"
#include "ui/object_shake.h"
#include "ui/ui_slide_in.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using testing_support::EngineHarness;

class ShakeEffectsTest : public ::testing::Test {
 protected:
  EngineHarness harness;
  // Both references point into the harness, so it must stay declared first.
  platform::Engine& engine = harness.engine();
  platform::TweenSystem& tweens = platform::Tweens(harness.engine());
};

TEST_F(ShakeEffectsTest, AdShakeScalePulsesWithoutEndAndRestsBetweenShakes) {
  SceneObject& button = engine.CreateObject("AdButton");
  button.SetLocalScale(Vec3(1.5f));
  button.AddComponent<AdShakeScale>();
  float widest = 0.0f;
  for (int f = 0; f < 119; ++f) {
    harness.Frames(1);
    widest = std::max(widest, glm::length(button.LocalScale() - Vec3(1.5f)));
  }
  EXPECT_GT(widest, 0.5f);
  // Each two-second shake fades back to the rest size before the next begins.
  harness.Frames(1);
  // This is frame 120, the end of the first two-second shake, where the swing has almost died
  // away.
  EXPECT_LT(glm::length(button.LocalScale() - Vec3(1.5f)), 0.02f);
  harness.Seconds(60);
  EXPECT_EQ(tweens.CountOf(button), 1u);
}

TEST_F(ShakeEffectsTest, AdShakeScaleStartsAfreshEachTimeItsObjectIsShownAgain) {
  SceneObject& button = engine.CreateObject("AdButton");
  button.AddComponent<AdShakeScale>();
  for (int round = 0; round < 5; ++round) {
    // Stops after 17, 24, 31, 38 and 45 frames, so the object is hidden at a different point of
    // the swing each round.
    harness.Frames(17 + round * 7);  // stop mid-swing
    ASSERT_NE(button.LocalScale(), Vec3(1.0f));
    button.SetActive(false);
    // Read without a tick in between: hiding must restore the scale at once, or the next shake
    // would take a distorted size as its rest size.
    EXPECT_EQ(button.LocalScale(), Vec3(1.0f)) << "hidden at its own size";
    harness.Frames(5);
    button.SetActive(true);
    EXPECT_EQ(tweens.CountOf(button), 1u) << "one shake, never a pile";
  }
}

TEST_F(ShakeEffectsTest, ObjectShakeSwingsSidewaysOnly) {
  SceneObject& sign = engine.CreateObject("Sign");
  sign.SetLocalPosition(Vec3(100.0f, 40.0f, 0.0f));
  sign.AddComponent<ObjectShake>();
  float furthest = 0.0f;
  for (int f = 0; f < 200; ++f) {
    harness.Frames(1);
    const Vec3 p = sign.LocalPosition();
    EXPECT_EQ(p.y, 40.0f);
    EXPECT_EQ(p.z, 0.0f);
    // Measured from the starting x of 100, so the sign stays between 80 and 120.
    EXPECT_LE(std::abs(p.x - 100.0f), 20.0f + 1e-3f);
    furthest = std::max(furthest, std::abs(p.x - 100.0f));
  }
  EXPECT_GT(furthest, 5.0f);
  EXPECT_EQ(tweens.CountOf(sign), 1u);
}

// The pause sets the time scale to 0: the tweened effects hold, the slide-in goes on.
TEST_F(ShakeEffectsTest, TimeScaleZeroFreezesTweenedEffectsButNotTheSlideIn) {
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<platform::UiCanvas>();
  std::vector<SceneObject*> tweened;
  for (int t = 0; t < 9; ++t) {
    SceneObject& o = engine.CreateObject("Action", &canvas);
    o.AddComponent<ActionManager>().actionType = static_cast<MotionActionType>(t);
    tweened.push_back(&o);
  }
  tweened.push_back(&engine.CreateObject("Shake", &canvas));
  tweened.back()->AddComponent<ObjectShake>();
  tweened.push_back(&engine.CreateObject("AdShake", &canvas));
  tweened.back()->AddComponent<AdShakeScale>();

  SceneObject& panel = engine.CreateObject("Panel", &canvas);
  // Kept inactive while it is put together, so slideType is set before the panel is first shown.
  panel.SetActive(false);
  panel.AddComponent<platform::UiRect>();
  panel.AddComponent<UI_SlideIn>().slideType = SlideType::FromTop;

  harness.Frames(20);
  engine.Time().SetTimeScale(0.0f);
  // Shown only after time has stopped, so the whole slide has to happen at time scale 0.
  panel.SetActive(true);
  std::vector<std::tuple<Vec3, platform::Quat, Vec3>> held;
  for (SceneObject* o : tweened) held.emplace_back(o->LocalPosition(), o->LocalRotation(), o->LocalScale());

  harness.Seconds(5);
  for (std::size_t i = 0; i < tweened.size(); ++i) {
    SCOPED_TRACE(tweened[i]->Name() + " " + std::to_string(i));
    // Exact comparison: a held tween may not move its object even slightly over 300 ticks.
    EXPECT_EQ(std::get<0>(held[i]), tweened[i]->LocalPosition());
    EXPECT_EQ(std::get<1>(held[i]), tweened[i]->LocalRotation());
    EXPECT_EQ(std::get<2>(held[i]), tweened[i]->LocalScale());
  }
  EXPECT_NEAR(panel.GetComponent<platform::UiRect>()->anchoredPosition.y, 0.0f, 1e-3f) << "slid all the way in";

  engine.Time().SetTimeScale(1.0f);
  harness.Frames(3);
  // The last entry is the AdShake object, so its scale is the one that must change again.
  EXPECT_NE(std::get<2>(held.back()), tweened.back()->LocalScale()) << "and the effects go on afterwards";
}

}  // namespace
