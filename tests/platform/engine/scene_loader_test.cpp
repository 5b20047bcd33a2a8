#include <gtest/gtest.h>

#include "platform/engine/scene_loader.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

enum class Mode { Walk, Drive };

class Designer : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset{0.0f};
  Mode mode = Mode::Walk;
  Ref<SceneObject> panel;
  Ref<UiText> caption;
  std::vector<Ref<SceneObject>> markers;
  std::array<int, 3> triple{};
  int clicked = -1;
  bool awake_saw_panel = false;

  void Awake() override { awake_saw_panel = static_cast<bool>(panel); }
  void OnLevel(int level) { clicked = level; }
};

}  // namespace

template <>
struct platform::EnumNames<Mode> {
  static constexpr std::array<std::string_view, 2> names{"Walk", "Drive"};
};

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() : harness_(content_.Path()) {
    RegisterUiWidgets(engine().Registry());
    engine().Registry().Register<Designer>("Designer")
        .Field("count", &Designer::count)
        .Field("speed", &Designer::speed)
        .Field("label", &Designer::label)
        .Field("offset", &Designer::offset)
        .Field("mode", &Designer::mode)
        .Field("panel", &Designer::panel)
        .Field("caption", &Designer::caption)
        .Field("markers", &Designer::markers)
        .Field("triple", &Designer::triple)
        .Method("OnLevel", &Designer::OnLevel);
  }
  Engine& engine() { return harness_.engine(); }
  void Scene(const std::string& name, const std::string& json) {
    WriteFile(content_.Path() / "scenes" / (name + ".json"), json);
  }
  std::string LoadError(const std::string& json) {
    Scene("Bad", json);
    try {
      engine().LoadSceneNow("Bad");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }

  TempDir content_;
  EngineHarness harness_;
};

constexpr const char* kGood = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Designer", "count": 3, "speed": 2.5, "label": "hi",
     "offset": [1, 2, 3], "mode": "Drive", "panel": "/Canvas/Panel", "caption": "/Canvas/Panel/Caption",
     "markers": ["/Canvas", "/Canvas/Panel"], "triple": [1, 2, 3]}]},
  {"name": "Canvas", "components": [{"type": "UiCanvas"}], "children": [
    {"name": "Panel", "active": false, "position": [0, 1, 0], "children": [
      {"name": "Caption", "components": [{"type": "UiText", "text": "Hello"}]},
      {"name": "Level3", "components": [{"type": "UiButton", "onClick": [
         {"target": "/Menu", "component": "Designer", "method": "OnLevel", "arg": 3},
         {"target": "/Canvas/Panel", "component": "SceneObject", "method": "SetActive", "arg": false}]}]}
    ]}
  ]}
]})";

}  // namespace

TEST_F(SceneFiles, FieldsAndReferencesAreSetBeforeAwake) {
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  auto* d = engine().FindByPath("/Menu")->GetComponent<Designer>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->count, 3);
  EXPECT_FLOAT_EQ(d->speed, 2.5f);
  EXPECT_EQ(d->label, "hi");
  EXPECT_EQ(d->offset, Vec3(1, 2, 3));
  EXPECT_EQ(d->mode, Mode::Drive);
  EXPECT_EQ(d->panel.Get(), engine().FindByPath("/Canvas/Panel"));
  EXPECT_EQ(d->caption->text, "Hello");
  ASSERT_EQ(d->markers.size(), 2u);
  EXPECT_EQ(d->triple[2], 3);
  EXPECT_TRUE(d->awake_saw_panel);
  EXPECT_FALSE(engine().FindByPath("/Canvas/Panel")->ActiveSelf());
}

TEST_F(SceneFiles, ButtonActionsCallBoundMethodsWithTheirArguments) {
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  auto* panel = engine().FindByPath("/Canvas/Panel");
  panel->SetActive(true);
  auto* button = engine().FindByPath("/Canvas/Panel/Level3")->GetComponent<UiButton>();
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(engine().FindByPath("/Menu")->GetComponent<Designer>()->clicked, 3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(button->Click()) << "a button on an inactive panel takes no input";
}

TEST_F(SceneFiles, FaultsNameFileObjectAndField) {
  struct Case {
    const char* what;
    const char* json;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"malformed JSON", R"({"objects": [)", {"Bad.json", "malformed JSON"}},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       {"Bad.json", "/A", "unknown component type 'Nope'"}},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "cuont": 1}]}]})",
       {"/A", "Designer", "unknown field 'cuont'"}},
      {"wrong value type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Designer", "count": "3"}]}]}]})",
       {"/A/B", "Designer.count", "expected an integer, got a string"}},
      {"float for int", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "count": 1.5}]}]})",
       {"Designer.count", "expected an integer"}},
      {"unresolved path", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "panel": "/Nowhere"}]}]})",
       {"/A", "Designer.panel", "no object at path /Nowhere"}},
      {"component missing at path", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "caption": "/A"}]}]})",
       {"Designer.caption", "has no UiText component"}},
      {"list of the wrong length", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "triple": [1, 2]}]}]})",
       {"Designer.triple", "a list of 3 items"}},
      {"bad enum name", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "mode": "Fly"}]}]})",
       {"Designer.mode", "one of Walk, Drive"}},
      {"list item fault", R"({"objects": [{"name": "A", "components": [{"type": "Designer", "markers": ["/A", 4]}]}]})",
       {"Designer.markers", "item 1"}},
      {"unknown object key", R"({"objects": [{"name": "A", "posiiton": [0, 0, 0]}]})", {"/A", "unknown key 'posiiton'"}},
      {"bad vector", R"({"objects": [{"name": "A", "position": [0, 0]}]})", {"/A", "position"}},
      {"missing name", R"({"objects": [{"components": []}]})", {"Bad.json", "name"}},
      {"action to a missing method", R"({"objects": [{"name": "A", "components": [{"type": "Designer"}, {"type": "UiButton", "onClick": [{"target": "/A", "component": "Designer", "method": "OnLvl", "arg": 1}]}]}]})",
       {"UiButton.onClick", "no action method OnLvl"}},
      {"action with a wrong argument", R"({"objects": [{"name": "A", "components": [{"type": "Designer"}, {"type": "UiButton", "onClick": [{"target": "/A", "component": "Designer", "method": "OnLevel", "arg": "x"}]}]}]})",
       {"UiButton.onClick", "OnLevel takes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = LoadError(c.json);
    ASSERT_FALSE(error.empty()) << "the scene loaded";
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST_F(SceneFiles, AFaultyFileLeavesTheLoadedSceneAndNothingHalfBuilt) {
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  const auto roots = engine().Roots().size();
  EXPECT_FALSE(LoadError(R"({"objects": [{"name": "New"}, {"name": "X", "components": [{"type": "Nope"}]}]})").empty());
  EXPECT_EQ(engine().ActiveSceneName(), "Good");
  EXPECT_EQ(engine().Roots().size(), roots);
  EXPECT_EQ(engine().FindByPath("/New"), nullptr);

  // The same through the end-of-frame load: logged and reported, old scene kept.
  engine().LoadScene("Bad");
  harness_.Frames(1);
  ASSERT_TRUE(engine().LastSceneError().has_value());
  EXPECT_EQ(engine().ActiveSceneName(), "Good");
}

TEST_F(SceneFiles, MissingSceneIsAnError) {
  try {
    engine().LoadSceneNow("Absent");
    FAIL() << "loaded a scene that does not exist";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("Absent.json"), std::string::npos);
  }
}

TEST_F(SceneFiles, DumpWritesTheSceneFileFormat) {
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  const Json dump = DumpObjects(engine());
  EXPECT_EQ(dump["scene"], "Good");
  EXPECT_EQ(dump["objects"][0]["components"][0]["panel"], "/Canvas/Panel");
  EXPECT_EQ(dump["objects"][0]["components"][0]["mode"], "Drive");
}
