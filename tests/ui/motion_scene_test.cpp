// Scene files name the motion effects, their enum values and fields.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"
#include "ui/action_manager.h"
#include "ui/register_ui_motion.h"
#include "ui/ui_slide_in.h"

namespace {

using testing_support::EngineHarness;
using testing_support::TempDir;
using testing_support::WriteFile;

class MotionSceneTest : public ::testing::Test {
 protected:
  // The harness reads scenes from the temporary folder, so content must be declared before it. The
  // component types are registered before any Load, since the scene files refer to them by name.
  MotionSceneTest() : harness(content.Path()) {
    platform::RegisterUiWidgets(harness.engine().Registry());
    RegisterUiMotionComponents(harness.engine().Registry());
  }
  // Each call overwrites the same scene file and loads it at once, so a SceneError reaches the
  // caller.
  void Load(const std::string& json) {
    WriteFile(content.Path() / "scenes" / "Motion.json", json);
    harness.engine().LoadSceneNow("Motion");
  }

  TempDir content;
  EngineHarness harness;
};

TEST_F(MotionSceneTest, ReadsEveryEffectWithItsDesignerValues) {
  std::string actions;
  // One object per enum name, named after its own value so the check below can find it by path.
  // The trailing comma is valid because more children follow in the scene text.
  for (auto name : platform::EnumNames<MotionActionType>::names)
    actions += R"({"name": ")" + std::string(name) + R"(", "components": [{"type": "ActionManager", "actionType": ")" +
               std::string(name) + R"("}]},)";
  Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [)" + actions + R"(
      {"name": "Pulse", "components": [{"type": "AdShakeScale"}]},
      {"name": "Wobble", "components": [{"type": "ObjectShake"}]},
      {"name": "Panel", "components": [{"type": "UiRect", "anchoredPosition": [10, 20]},
                                       {"type": "UI_SlideIn", "slideType": "FromRight", "smooth": 0.25}]}
  ]}]})");
  auto& engine = harness.engine();
  for (std::size_t i = 0; i < platform::EnumNames<MotionActionType>::names.size(); ++i) {
    const std::string name(platform::EnumNames<MotionActionType>::names[i]);
    auto* object = engine.FindByPath("/Canvas/" + name);
    ASSERT_NE(object, nullptr) << name;
    // The position in the name table must equal the enum's number, so reordering only one of them
    // fails here.
    EXPECT_EQ(static_cast<std::size_t>(object->GetComponent<ActionManager>()->actionType), i);
  }
  auto* slide = engine.FindByPath("/Canvas/Panel")->GetComponent<UI_SlideIn>();
  EXPECT_EQ(slide->slideType, SlideType::FromRight);
  EXPECT_EQ(slide->smooth, 0.25f);
  EXPECT_EQ(slide->anchoredPosition, platform::Vec2(10.0f, 20.0f)) << "the rest position, taken on creation";
  // The scene text never sets rectObject; the component finds the rect on its own object.
  EXPECT_EQ(slide->rectObject.Get(), engine.FindByPath("/Canvas/Panel")->GetComponent<platform::UiRect>());
  harness.Seconds(2);  // everything runs
}

TEST_F(MotionSceneTest, AnUnknownMotionNameIsASceneError) {
  try {
    Load(R"({"objects": [{"name": "Spinner", "components": [{"type": "ActionManager", "actionType": "SPIN"}]}]})");
    // Reached only if Load did not throw, so a silently accepted name fails the test.
    FAIL() << "loaded";
  } catch (const platform::SceneError& e) {
    const std::string what = e.what();
    // The message has to name the object's path, the field and the accepted values, enough to mend
    // a scene by hand.
    EXPECT_NE(what.find("/Spinner"), std::string::npos) << what;
    EXPECT_NE(what.find("actionType"), std::string::npos) << what;
    EXPECT_NE(what.find("ROTATE360FLIPY"), std::string::npos) << "lists the names: " << what;
  }
}

}  // namespace
