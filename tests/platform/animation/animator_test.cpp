/*
 * Plays a gate's swing through a real scene file and checks the bar's pose against hand-computed
 * angles. The fixture writes the scene, loads it and keeps pointers to the Animator and to the bar
 * it moves; each fixture test then sets the bool parameter, advances engine time and reads the
 * angle back. The tests below the fixture work with scene text instead: the starting pose right
 * after a load, the errors for faulty motions, and writing motions back to JSON. Animation
 * components must be registered before a scene that uses them is read.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/engine/scene_loader.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// A gate: a post with a bar that swings up 80 degrees over one second while "GateOpen" holds.
constexpr const char* kGate = R"({"objects": [{"name": "Gate", "tag": "Gate", "components": [
  {"type": "Animator", "parameters": [{"name": "GateOpen", "value": false}],
   "motions": [{"parameter": "GateOpen", "target": "Bar",
                "keys": [{"time": 0, "rotation": [0, 0, 0], "position": [0, 1, 0]},
                         {"time": 0.5, "rotation": [0, 0, 20], "position": [0, 1, 0]},
                         {"time": 1, "rotation": [0, 0, 80], "position": [0, 1.5, 0]}]}]}],
  "children": [{"name": "Bar", "position": [0, 1, 0]}]}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : h_(dir_.Path()) {
    // The order matters: the loader looks up "Animator" in the registry, and LoadSceneNow finds
    // the scene by name in the file written just before it.
    RegisterAnimationComponents(h_.engine().Registry());
    testing_support::WriteFile(dir_.Path() / "scenes" / "Gate.json", kGate);
    h_.engine().LoadSceneNow("Gate");
    h_.Frames(1);
    animator_ = h_.engine().FindObjectOfType<Animator>();
    bar_ = h_.engine().FindByPath("/Gate/Bar");
  }
  // The keys turn the bar about z alone, so this one Euler angle describes its whole rotation.
  float Angle() const { return ToEulerDegrees(bar_->LocalRotation()).z; }

  // Declared before h_ because members are built in declaration order and h_ takes this
  // directory's path. It is also destroyed after h_, so the folder outlives the engine using it.
  testing_support::TempDir dir_;
  testing_support::EngineHarness h_;
  Animator* animator_ = nullptr;
  SceneObject* bar_ = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, OpensToItsLastKeyAndHoldsThere) {
  ASSERT_NE(animator_, nullptr);
  EXPECT_NEAR(Angle(), 0.0f, 1e-3f) << "closed while GateOpen is false";
  animator_->SetBool("GateOpen", true);
  EXPECT_TRUE(animator_->GetBool("GateOpen"));
  h_.Seconds(0.25);
  // 0.25 s is half of the first 0.5 s stretch from 0 to 20 degrees, hence 10.
  EXPECT_NEAR(Angle(), 10.0f, 0.5f) << "halfway to the second key";
  EXPECT_TRUE(animator_->IsPlaying());
  h_.Seconds(0.5);
  // At 0.75 s the motion is halfway from the key at 0.5 s to the one at 1 s: 20 + 0.5 * (80 - 20)
  // = 50.
  EXPECT_NEAR(Angle(), 50.0f, 0.5f) << "between the second and the last key";
  // This brings the total to 1.75 s, well past the last key. The motion time must stop at 1 and
  // not run on, or playing back later would begin with a delay.
  h_.Seconds(1.0);
  EXPECT_NEAR(Angle(), 80.0f, 1e-3f);
  EXPECT_NEAR(bar_->LocalPosition().y, 1.5f, 1e-4f);
  EXPECT_FALSE(animator_->IsPlaying());
  EXPECT_FLOAT_EQ(animator_->MotionTime(0), 1.0f);
}

TEST_F(AnimatorTest, FalsePlaysItBackFromWhereverItIs) {
  animator_->SetBool("GateOpen", true);
  h_.Seconds(0.75);
  const float part_open = Angle();
  animator_->SetBool("GateOpen", false);
  h_.Frames(1);
  EXPECT_LT(Angle(), part_open) << "turns back at once, without a jump";
  // Between the last two keys the bar turns 60 degrees in 0.5 s, or 120 per second. One frame at
  // 60 per second is about 2 degrees, so 5 leaves room for a step but not for a jump to the closed
  // pose.
  EXPECT_GT(Angle(), part_open - 5.0f);
  h_.Seconds(1.0);
  EXPECT_NEAR(Angle(), 0.0f, 1e-3f);
  EXPECT_NEAR(bar_->LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
  animator_->SetBool("GateOpen", true);
  h_.Seconds(0.25);
  const float angle = Angle();
  h_.engine().Time().SetTimeScale(0.0f);
  h_.Seconds(2.0);
  // The harness still runs frames here, but the scaled time does not advance, so the angle must
  // stay equal and not merely close.
  EXPECT_FLOAT_EQ(Angle(), angle);
  h_.engine().Time().SetTimeScale(1.0f);
  h_.Seconds(2.0);
  EXPECT_NEAR(Angle(), 80.0f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedAndChangeNothing) {
  animator_->SetBool("GateClosed", true);
  EXPECT_FALSE(animator_->GetBool("GateClosed"));
  EXPECT_FALSE(animator_->HasParameter("GateClosed"));
  EXPECT_TRUE(h_.engine().Log().Contains("error: Animator /Gate: no parameter 'GateClosed'"));
  // As long as the whole motion, so a gate wrongly set going would be fully open by now.
  h_.Seconds(1.0);
  EXPECT_NEAR(Angle(), 0.0f, 1e-3f);
}

TEST(Animator, AParameterTrueInTheSceneStartsInTheEndPose) {
  testing_support::TempDir dir;
  testing_support::EngineHarness h(dir.Path());
  RegisterAnimationComponents(h.engine().Registry());
  std::string open = kGate;
  // 14 is the length of the text being replaced, quotes, colon and space included. It occurs once
  // in the scene, as the parameter's starting value.
  open.replace(open.find("\"value\": false"), 14, "\"value\": true");
  testing_support::WriteFile(dir.Path() / "scenes" / "Gate.json", open);
  h.engine().LoadSceneNow("Gate");
  // No frame has run since the load, so the end pose must be set while loading and not reached by
  // playing the motion.
  EXPECT_NEAR(ToEulerDegrees(h.engine().FindByPath("/Gate/Bar")->LocalRotation()).z, 80.0f, 1e-3f);
}

TEST(Animator, FaultyMotionsAreSceneErrors) {
  struct Case {
    const char* motion;
    const char* message;
  };
  const Case cases[] = {
      {R"({"parameter": "P", "keys": [{"time": 0.5, "position": [0, 0, 0]}]})", "the first key is at 0"},
      {R"({"parameter": "P", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "rotation": [0, 0, 0]}]})",
       "other channels"},
      {R"({"parameter": "P", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 0, "position": [1, 0, 0]}]})",
       "later than the key before"},
      {R"({"parameter": "P", "keys": [{"time": 0}]})", "expected position, rotation or scale"},
      {R"({"keys": [{"time": 0, "position": [0, 0, 0]}]})", "parameter"},
      {R"({"parameter": "P", "ease": "Wobbly", "keys": [{"time": 0, "scale": [1, 1, 1]}]})", "ease"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.motion);
    // A fresh engine for each case keeps a failed read from affecting the next one.
    testing_support::EngineHarness h;
    RegisterAnimationComponents(h.engine().Registry());
    const std::string scene = std::string(R"({"objects": [{"name": "Gate", "components": [{"type": "Animator", "motions": [)") +
                              c.motion + "]}]}]}";
    try {
      // The text is parsed directly, without a file on disk; "gate.json" is just the name that
      // errors must quote.
      ReadSceneJson(h.engine(), scene, "gate.json");
      ADD_FAILURE() << "expected a scene error";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("gate.json"), std::string::npos) << what;
      EXPECT_NE(what.find("motions"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(Animator, MotionsWriteBackAsTheyWereRead) {
  testing_support::EngineHarness h;
  RegisterAnimationComponents(h.engine().Registry());
  auto roots = ReadSceneJson(h.engine(), kGate, "gate.json");
  const Animator* animator = roots[0]->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  const Json written = FieldCodec<std::vector<AnimatorMotion>>::Write(animator->motions);
  const Json original = Json::parse(kGate)["objects"][0]["components"][0]["motions"];
  // Keys and target are compared one by one instead of the whole motion, so fields the writer adds
  // with default values do not matter. Fractions such as 0.5 and 1.5 are exact in binary, which
  // lets the keys match without a tolerance.
  EXPECT_EQ(written[0]["keys"], original[0]["keys"]);
  EXPECT_EQ(written[0]["target"], "Bar");
}
