/*
 * Loads JSON scenes and prefabs into an engine, checks the objects that result and dumps them back
 * to JSON. The base fixture owns a temporary content folder, registers a component with many kinds
 * of field, and turns load errors into strings; a derived fixture adds prefab files and a prefab
 * source made in code. Tests write a file, load it, then look objects up by path. The failure
 * tests check the message and also that the scene loaded before is still there untouched. A load
 * asked for with LoadScene takes effect at the end of a frame, so those tests run a frame before
 * looking.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/enable_actions.h"
#include "platform/engine/scene_loader.h"
#include "platform/ui/widgets.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineHarness;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

enum class Mode { Walk, Drive };

// Has a member for each kind of value the tests set from JSON: numbers, text, a vector, an enum,
// references to an object and to a component, a growing list and a fixed one. The defaults differ
// from the values in the good scene, so a field the loader skipped shows up.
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
  // No test passes -1 as a level, so this value means the method has not been called.
  int clicked = -1;
  bool awake_saw_panel = false;

  // Kept as a flag because order cannot be seen afterwards: once the load is over the panel is set
  // whether that happened before Awake or after it.
  void Awake() override { awake_saw_panel = static_cast<bool>(panel); }
  void OnLevel(int level) { clicked = level; }
};

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a scope that
// encloses platform. It must also come before the fixture registers the mode field, which is where
// the names are needed. They follow the order of the enumerators: Walk is 0, Drive is 1.
template <>
struct platform::EnumNames<Mode> {
  static constexpr std::array<std::string_view, 2> names{"Walk", "Drive"};
};

namespace {

class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() : harness_(content_.Path()) {
    RegisterUiWidgets(engine().Registry());
    // The strings are the keys a scene file uses, and the method name is what an action refers to.
    // Registration must come before a load that mentions the type, or the load ends with an
    // unknown component type.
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
  // Returns the message, or an empty string if the scene loaded, in which case it has also become
  // the active scene. Every call rewrites the same file, so the loader has to read it afresh. An
  // exception of another type passes through and fails the test.
  std::string LoadError(const std::string& json) {
    Scene("Bad", json);
    try {
      engine().LoadSceneNow("Bad");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }

  // Must stay above harness_: members are built in the order they are declared and the harness
  // takes this folder's path. Destruction runs the other way, so the engine goes before its folder
  // does.
  TempDir content_;
  EngineHarness harness_;
};

// Menu comes first and points at objects defined after it, so references can be resolved only once
// the later objects are known. Panel is inactive, so paths have to reach hidden objects too. The
// button has two actions: one calls a registered method, the other calls SetActive on the object
// itself, with "SceneObject" given as the component.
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
  // The file gives the path of an object; the type of the field decides which component on it is
  // meant.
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
  // Panel is loaded inactive and its button would refuse the click, as the last check of this test
  // shows.
  panel->SetActive(true);
  auto* button = engine().FindByPath("/Canvas/Panel/Level3")->GetComponent<UiButton>();
  // Runs both actions: OnLevel(3) on Menu, then SetActive(false) on Panel, which hides the button
  // that is being clicked. The second click below therefore returns false.
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(engine().FindByPath("/Menu")->GetComponent<Designer>()->clicked, 3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(button->Click()) << "a button on an inactive panel takes no input";
}

// A prefab cannot reach its scene by path; an action can name its target, found when it runs.
TEST_F(SceneFiles, ActionsCanNameTheirTargetAndFindItWhenTheyRun) {
  // The scene below uses EnableActions, and the fixture's own constructor registers just the
  // widgets and Designer.
  RegisterEngineComponents(engine().Registry());
  Scene("Named", R"({"objects": [
      {"name": "Reward", "active": false, "components": [{"type": "EnableActions", "onEnable": [
          {"targetName": "Menu", "component": "Designer", "method": "OnLevel", "arg": 500}]}]},
      {"name": "Menu", "components": [{"type": "Designer"}]}]})");
  // Reward is inactive in the file, so loading it must not run its onEnable action. Menu stands
  // after it, which does not matter because the name is looked up when the action runs.
  engine().LoadSceneNow("Named");
  auto* designer = engine().FindByPath("/Menu")->GetComponent<Designer>();
  EXPECT_EQ(designer->clicked, -1) << "nothing runs while the object is hidden";
  auto* reward = engine().FindByPath("/Reward");
  reward->SetActive(true);
  EXPECT_EQ(designer->clicked, 500);

  // Reset so that a second call would show. Reward has to be switched off first, because the
  // action runs when the object becomes active, and Menu is hidden before Reward comes back.
  designer->clicked = -1;
  reward->SetActive(false);
  engine().FindByPath("/Menu")->SetActive(false);
  reward->SetActive(true);
  EXPECT_EQ(designer->clicked, -1) << "a hidden target is not found, and nothing happens";
}

TEST_F(SceneFiles, FaultsNameFileObjectAndField) {
  // Every string in mentions must occur somewhere in the message, in whatever order: the file or
  // object path, the component and field, and the reason.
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
      {"named action to a missing method", R"({"objects": [{"name": "A", "components": [{"type": "UiButton", "onClick": [{"targetName": "Menu", "component": "Designer", "method": "OnLvl"}]}]}]})",
       {"UiButton.onClick", "no action method OnLvl"}},
      {"action with path and name", R"({"objects": [{"name": "A", "components": [{"type": "Designer"}, {"type": "UiButton", "onClick": [{"target": "/A", "targetName": "A", "component": "Designer", "method": "OnLevel", "arg": 1}]}]}]})",
       {"UiButton.onClick", "not both"}},
      {"action with a dynamic flag that is not a boolean", R"({"objects": [{"name": "A", "components": [{"type": "Designer"}, {"type": "UiButton", "onClick": [{"target": "/A", "component": "Designer", "method": "OnLevel", "dynamic": 1}]}]}]})",
       {"UiButton.onClick", "action 0", "dynamic must be a boolean"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = LoadError(c.json);
    // ASSERT leaves the whole test at the first scene that loads by mistake, while a missing
    // mention below is reported and the remaining cases still run.
    ASSERT_FALSE(error.empty()) << "the scene loaded";
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

TEST_F(SceneFiles, AFaultyFileLeavesTheLoadedSceneAndNothingHalfBuilt) {
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  const auto roots = engine().Roots().size();
  // The first object is valid and the second is not, so a loader that built objects as it read
  // them would leave New behind.
  EXPECT_FALSE(LoadError(R"({"objects": [{"name": "New"}, {"name": "X", "components": [{"type": "Nope"}]}]})").empty());
  EXPECT_EQ(engine().ActiveSceneName(), "Good");
  EXPECT_EQ(engine().Roots().size(), roots);
  EXPECT_EQ(engine().FindByPath("/New"), nullptr);

  // The same through the end-of-frame load: logged and reported, old scene kept.
  engine().LoadScene("Bad");
  // LoadScene only asks for the switch. The faulty file written by LoadError above is read when
  // this frame ends, and the error is kept for the caller instead of being thrown.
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
  // A reference is written as the absolute path of its target and an enum by its name, the same
  // forms the loader reads.
  EXPECT_EQ(dump["objects"][0]["components"][0]["panel"], "/Canvas/Panel");
  EXPECT_EQ(dump["objects"][0]["components"][0]["mode"], "Drive");
}

TEST_F(SceneFiles, DumpKeepsTheWholeTransformAndLoadsBack) {
  Scene("Posed", R"({"objects": [{"name": "Truck", "position": [1, 2, 3], "rotation": [10, 90, -5], "scale": [2, 1, 0.5],
                                  "children": [{"name": "Plain"}]}]})");
  engine().LoadSceneNow("Posed");
  const Json dump = DumpObjects(engine());
  const Json& truck = dump["objects"][0];
  ASSERT_TRUE(truck.contains("rotation")) << truck.dump();
  ASSERT_TRUE(truck.contains("scale")) << truck.dump();
  // Rotation gets the looser tolerance below because the angles are turned into a quaternion and
  // back, which costs some precision.
  const float want_rotation[] = {10, 90, -5};
  const float want_scale[] = {2, 1, 0.5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(truck["rotation"][i].get<float>(), want_rotation[i], 1e-3) << i;
    EXPECT_NEAR(truck["scale"][i].get<float>(), want_scale[i], 1e-6) << i;
  }
  const Json& plain = truck["children"][0];
  EXPECT_FALSE(plain.contains("rotation")) << "the identity is left out";
  EXPECT_FALSE(plain.contains("scale"));

  // Copied by value before the next load, which replaces the truck it is read from.
  const Quat rotation = engine().FindByPath("/Truck")->LocalRotation();
  // Takes just the object list from the dump, without the "scene" name beside it.
  Scene("Again", Json{{"objects", dump["objects"]}}.dump());
  engine().LoadSceneNow("Again");
  SceneObject* again = engine().FindByPath("/Truck");
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 for a
  // match; hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(again->LocalRotation(), rotation)), 1.0f, 1e-5f);
  EXPECT_EQ(again->LocalScale(), Vec3(2, 1, 0.5f));
}

namespace {

class PrefabReferences : public SceneFiles {
 protected:
  PrefabReferences() {
    // Paths inside a prefab start at its own root, here /Crate. An instance can have another name
    // and another parent, so the loader has to redirect them: in /Yard/Crate1 the panel
    // "/Crate/Lid" must lead to /Yard/Crate1/Lid.
    Prefab("props/Crate", R"({"name": "Crate", "tag": "Cargo", "children": [
      {"name": "Lid", "position": [0, 1, 0], "components": [{"type": "UiText", "text": "lid"}]},
      {"name": "Label", "components": [{"type": "Designer", "count": 1, "panel": "/Crate/Lid",
                                          "caption": "/Crate/Lid"}]}]})");
    // A prefab that nests another, in the dump format.
    Prefab("props/Pallet", R"({"objects": [{"name": "Pallet", "children": [
      {"name": "Load", "prefab": "props/Crate", "position": [0, 0.2, 0],
       "overrides": [{"path": "Label", "component": "Designer", "field": "label", "value": "on pallet"}]}]}]})");
    // Two files that refer to each other, so expanding either one would go on without end unless
    // the loader notices a name it is already inside.
    Prefab("loop/A", R"({"name": "A", "children": [{"prefab": "loop/B"}]})");
    Prefab("loop/B", R"({"name": "B", "children": [{"prefab": "loop/A"}]})");
    Prefab("broken/Inner", R"({"name": "Inner", "components": [{"type": "Nope"}]})");
    // Shows the three answers a source can give: the JSON of a prefab it makes, an exception for
    // one it cannot make, and nullopt for a name it does not know.
    engine().Prefabs().AddSource("test source", [](const std::string& name) -> std::optional<Json> {
      // Braces become an object when each item is a pair that starts with a string, and an array
      // otherwise. The extra pair round the component therefore makes "components" a list of one
      // object.
      if (name == "made/Sign") return Json{{"name", "Sign"}, {"components", {{{"type", "UiText"}, {"text", "made"}}}}};
      if (name == "made/Bad") throw std::runtime_error("no such sign");
      return std::nullopt;
    });
  }
  void Prefab(const std::string& name, const std::string& json) {
    WriteFile(content_.Path() / "prefabs" / (name + ".json"), json);
  }
  // Does not check for null, so the path must name an instance of props/Crate that is loaded. On
  // Crate2 the Label has two Designers, and the test expects the prefab's own, with count 7, not
  // the added one.
  Designer& LabelOf(const std::string& path) {
    return *engine().FindByPath(path + "/Label")->GetComponent<Designer>();
  }
};

}  // namespace

TEST_F(PrefabReferences, AReferenceInstancesThePrefabWithItsOverridesAndAdditions) {
  Scene("Yard", R"({"objects": [
    {"name": "Yard", "children": [
      {"name": "Crate1", "prefab": "props/Crate", "position": [5, 0, 0]},
      {"name": "Crate2", "prefab": "props/Crate", "tag": "Spare", "active": false, "rotation": [0, 90, 0],
       "overrides": [{"path": "Lid", "active": false, "position": [0, 2, 0]},
                     {"path": "Label", "component": "Designer", "field": "count", "value": 7},
                     {"path": "Label", "component": "Designer", "field": "markers", "value": ["/Yard/Crate1"]},
                     {"path": "Lid", "component": "UiText", "field": "enabled", "value": false},
                     {"path": "Label", "components": [{"type": "Designer", "panel": "/Yard/Crate2/Label/Tag"}],
                      "children": [{"name": "Tag"}]}],
       "components": [{"type": "Designer", "panel": "/Yard/Crate2/Strap"}],
       "children": [{"name": "Strap"}]}]}]})");
  engine().LoadSceneNow("Yard");

  SceneObject* first = engine().FindByPath("/Yard/Crate1");
  SceneObject* second = engine().FindByPath("/Yard/Crate2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Tag(), "Cargo");
  EXPECT_EQ(first->LocalPosition(), Vec3(5, 0, 0));
  // Keys on the reference itself win over those of the prefab's root, so Spare replaces Cargo,
  // while Crate1 gives no tag and keeps Cargo.
  EXPECT_EQ(second->Tag(), "Spare");
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_NEAR(second->LocalEulerAngles().y, 90.0f, 1e-3f);

  // Each instance's own paths lead into that instance, whatever the reference named it.
  EXPECT_EQ(LabelOf("/Yard/Crate1").panel.Get(), first->FindChild("Lid"));
  EXPECT_EQ(LabelOf("/Yard/Crate2").panel.Get(), second->FindChild("Lid"));
  // Crate1 still has the 1 from the file: the overrides of one instance must not change the prefab
  // that other instances are made from.
  EXPECT_EQ(LabelOf("/Yard/Crate1").count, 1);
  EXPECT_EQ(LabelOf("/Yard/Crate2").count, 7);
  ASSERT_EQ(LabelOf("/Yard/Crate2").markers.size(), 1u);
  // A path in an override belongs to the file that wrote it, so /Yard/Crate1 is used as it stands
  // and is not redirected into Crate2.
  EXPECT_EQ(LabelOf("/Yard/Crate2").markers[0].Get(), first);
  EXPECT_FALSE(second->FindChild("Lid")->ActiveSelf());
  EXPECT_EQ(second->FindChild("Lid")->LocalPosition(), Vec3(0, 2, 0));
  EXPECT_FALSE(second->FindChild("Lid")->GetComponent<UiText>()->Enabled());
  EXPECT_TRUE(first->FindChild("Lid")->GetComponent<UiText>()->Enabled());

  // Added to a descendant by an override, in the referencing file's paths.
  SceneObject* label = second->FindChild("Label");
  // One Designer comes from the prefab and one from the override, in that order. The unchecked
  // cast below relies on both being Designers and on this count having been asserted.
  ASSERT_EQ(label->Components().size(), 2u);
  EXPECT_EQ(static_cast<Designer&>(*label->Components()[1]).panel.Get(), label->FindChild("Tag"));

  // Added components and children sit on the instanced root.
  auto* added = second->GetComponent<Designer>();
  // The root of the prefab has no components, so the Designer found here is the one added by the
  // reference.
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->panel.Get(), second->FindChild("Strap"));
  // Lid and Label from the prefab plus Strap. Tag is not counted, as it hangs below Label.
  EXPECT_EQ(second->ChildCount(), 3u);
}

TEST_F(PrefabReferences, NestedPrefabsAndSourcesExpandAndDumpAsLoaded) {
  // The first override finds its target by the prefab's name for it, Load, and the second renames
  // that object to Box, so the results are looked up under /Pallet/Box. The Pallet entry gives no
  // name and takes the one in the prefab.
  Scene("Yard", R"({"objects": [
    {"prefab": "props/Pallet", "overrides": [{"path": "Load/Lid", "component": "UiText", "field": "text", "value": "top"},
                                             {"path": "Load", "name": "Box"}]},
    {"name": "Notice", "prefab": "made/Sign"}]})");
  engine().LoadSceneNow("Yard");

  EXPECT_EQ(LabelOf("/Pallet/Box").label, "on pallet");
  // The path written as /Crate/Lid has gone through two changes of name by now: Crate became Load
  // inside the pallet, and Load became Box in the scene.
  EXPECT_EQ(LabelOf("/Pallet/Box").panel.Get(), engine().FindByPath("/Pallet/Box/Lid"));
  EXPECT_EQ(engine().FindByPath("/Pallet/Box/Lid")->GetComponent<UiText>()->text, "top");
  EXPECT_EQ(engine().FindByPath("/Notice")->GetComponent<UiText>()->text, "made");

  const Json dump = DumpObjects(engine());
  const Json& box = dump["objects"][0]["children"][0];
  EXPECT_EQ(box["name"], "Box");
  // The dump holds the expanded objects, so loading it again needs no prefab file and no source.
  EXPECT_FALSE(box.contains("prefab"));
  // Child 1 is Label, since the order of the prefab file is kept: Lid, then Label.
  EXPECT_EQ(box["children"][1]["components"][0]["panel"], "/Pallet/Box/Lid");

  // What the dump wrote loads again as a plain scene with the same objects.
  Scene("Again", Json{{"objects", dump["objects"]}}.dump());
  engine().LoadSceneNow("Again");
  EXPECT_EQ(LabelOf("/Pallet/Box").panel.Get(), engine().FindByPath("/Pallet/Box/Lid"));
}

TEST_F(PrefabReferences, FaultsNameSceneFilePrefabObjectAndFieldAndLeaveTheSceneAsItWas) {
  struct Case {
    const char* what;
    const char* entry;  // one object entry of the faulty scene
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"missing prefab file", R"({"name": "T", "prefab": "props/Nope"})",
       {"Bad.json", "/T", "props/Nope", "prefabs/props/Nope.json"}},
      {"name leaving the prefab folder", R"({"name": "T", "prefab": "../scenes/Bad"})", {"/T", "../scenes/Bad"}},
      {"prefab not a string", R"({"name": "T", "prefab": 3})", {"Bad.json", "prefab: expected a string"}},
      {"cycle", R"({"name": "T", "prefab": "loop/A"})", {"Bad.json", "prefab cycle: loop/A -> loop/B -> loop/A"}},
      {"fault inside the prefab file", R"({"name": "T", "prefab": "broken/Inner"})",
       {"Bad.json: /T: in prefab 'broken/Inner'", "prefabs/broken/Inner.json: /Inner", "unknown component type 'Nope'"}},
      {"source that cannot make it", R"({"name": "T", "prefab": "made/Bad"})",
       {"/T", "made/Bad", "test source", "no such sign"}},
      {"unknown key on the reference", R"({"name": "T", "prefab": "props/Crate", "overides": []})",
       {"/T", "unknown key 'overides'"}},
      {"override of an unknown object", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Lids", "active": false}]})",
       {"/T", "override 0", "props/Crate", "no object 'Lids'"}},
      {"override of an unknown component type", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Lid", "component": "Nope", "field": "x", "value": 1}]})",
       {"/T", "'Lid'", "unknown component type 'Nope'"}},
      {"override of a component the object lacks", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Lid", "component": "Designer", "field": "count", "value": 1}]})",
       {"/T", "'Lid'", "has no Designer component"}},
      {"override of an unknown field", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Label", "component": "Designer", "field": "cuont", "value": 1}]})",
       {"/T", "'Label'", "Designer: unknown field 'cuont'"}},
      {"override with a wrong value type", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Label", "component": "Designer", "field": "count", "value": "7"}]})",
       {"Bad.json", "/T", "'Label'", "Designer.count", "expected an integer, got a string"}},
      {"override with an unresolved path", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Label", "component": "Designer", "field": "panel", "value": "/Nowhere"}]})",
       {"/T", "Designer.panel", "no object at path /Nowhere"}},
      {"property override of a wrong type", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "", "active": "no"}]})",
       {"/T", "override 0", "active: expected a boolean"}},
      {"override without a path", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"active": false}]})",
       {"/T", "override 0", "\"path\""}},
      {"fault in a component added by an override", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Lid", "components": [{"type": "Designer", "cuont": 1}]}]})",
       {"Bad.json", "/T/Lid", "Designer: unknown field 'cuont'"}},
      {"override adding and setting a field at once", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Lid", "component": "UiText", "field": "text", "value": "x", "children": []}]})",
       {"/T", "cannot also set 'children'"}},
      {"override field without a component", R"({"name": "T", "prefab": "props/Crate", "overrides": [{"path": "Lid", "field": "text", "value": "x"}]})",
       {"/T", "need a \"component\""}},
      {"reference property of a wrong type", R"({"name": "T", "prefab": "props/Crate", "position": [1, 2]})",
       {"/T", "position"}},
      {"fault in an added component", R"({"name": "T", "prefab": "props/Crate", "components": [{"type": "Designer", "panel": "/T/Lids"}]})",
       {"Bad.json", "/T", "Designer.panel", "/T/Lids"}},
      {"fault in a nested prefab's override", R"({"name": "T", "prefab": "props/Crate", "children": [{"name": "P", "prefab": "props/Pallet", "overrides": [{"path": "Load/Label", "component": "Designer", "field": "speed", "value": true}]}]})",
       {"/T/P", "'Load/Label'", "Designer.speed", "expected a number"}},
  };
  // The good scene is the state that must survive. Its root count is taken once, before the first
  // fault, and compared after each case.
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  const auto roots = engine().Roots().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A valid object goes in front of the faulty one, so anything built before the fault was found
    // would show up as /Fresh.
    const std::string error = LoadError(std::string(R"({"objects": [{"name": "Fresh"}, )") + c.entry + "]}");
    ASSERT_FALSE(error.empty()) << "the scene loaded";
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    // Checked inside the loop so that a scene left damaged is reported with the case that damaged
    // it.
    EXPECT_EQ(engine().ActiveSceneName(), "Good");
    EXPECT_EQ(engine().Roots().size(), roots);
    EXPECT_EQ(engine().FindByPath("/Fresh"), nullptr);
  }
}

namespace {

// An object entry with `levels` objects nested one in another, the innermost named Last.
std::string Nested(int levels, const std::string& innermost = R"({"name": "Last"})") {
  std::string text;
  // Starts at 1 because the innermost object is a level too: Nested(3) wraps it in two objects,
  // and Nested(1) returns it alone. Plain loops let the text grow to thousands of levels without
  // recursion here.
  for (int i = 1; i < levels; ++i) text += R"({"name": "N", "children": [)";
  text += innermost;
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

}  // namespace

TEST_F(PrefabReferences, DeepAndHugeFilesAreErrorsNotCrashes) {
  // 128 levels load; 129 do not, however the depth is reached.
  Scene("Deep", R"({"objects": [)" + Nested(128) + "]}");
  EXPECT_NO_THROW(engine().LoadSceneNow("Deep"));
  // The tower has 100 levels, which is fine by itself. Below, the prefab case puts it at level 30,
  // the 29 objects above it and its own 100 making 129. The override case reaches 129 by adding
  // children deep inside it.
  Prefab("deep/Tower", Nested(100));
  const std::string too_deep = "objects nest deeper than 128 levels";
  const std::pair<const char*, std::string> cases[] = {
      {"children", Nested(129)},
      {"thousands of children", Nested(17000)},
      {"through a prefab", Nested(30, R"({"name": "Top", "prefab": "deep/Tower"})")},
      {"under an override's target",
       Nested(2, R"({"prefab": "deep/Tower", "overrides": [{"path": ")" + [] {
         // The path names 98 objects below the tower's root, which leads to its level 99. The root
         // is at scene level 2, so the target is at level 100, and the 29 added levels reach 129.
         std::string p = "N";
         for (int i = 0; i < 97; ++i) p += "/N";
         return p;
       }() + R"(", "children": [)" + Nested(29) + "]}]}")},
  };
  for (const auto& [what, entry] : cases) {
    SCOPED_TRACE(what);
    const std::string error = LoadError(R"({"objects": [)" + entry + "]}");
    // Either limit may be the one that stops the load. An object level costs about two brackets,
    // its own and its children list, so 129 levels need 259 and pass the 512 check, whereas 17000
    // levels exceed it.
    const bool named = error.find(too_deep) != std::string::npos ||
                       error.find("nests lists and objects deeper than 512 levels") != std::string::npos;
    EXPECT_TRUE(named) << error.substr(0, 300);
    EXPECT_NE(error.find("Bad.json"), std::string::npos);
  }
  EXPECT_EQ(engine().ActiveSceneName(), "Deep");

  // Lists nested far past any scene, and a file past the size limit, are refused before parsing.
  const std::string lists = "{\"objects\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_NE(LoadError(lists).find("Bad.json: nests lists and objects deeper than 512 levels"), std::string::npos);
  std::string huge = R"({"objects": [{"name": "Big", "tag": ")";
  // 16 << 20 is 16777216, so the tag by itself is one byte over the limit before the rest of the
  // file is added.
  huge += std::string((16u << 20) + 1, 'x') + "\"}]}";
  const std::string error = LoadError(huge);
  EXPECT_NE(error.find("Bad.json: "), std::string::npos) << error.substr(0, 300);
  EXPECT_NE(error.find("is more than the 16777216 bytes a content file may hold"), std::string::npos)
      << error.substr(0, 300);
  // The same oversized text as a prefab: the limit has to hold for files reached through a
  // reference, not just for the scene file.
  Prefab("big/Crate", huge);
  EXPECT_NE(LoadError(R"({"objects": [{"prefab": "big/Crate"}]})").find("a content file may hold"), std::string::npos);
}

namespace {

// Its making fails the way a load that runs out of memory does.
class Greedy : public Component {
 public:
  // The exception is not a SceneError, so a handler that caught just that type would let it escape
  // from the frame.
  Greedy() { throw std::bad_alloc(); }
};

}  // namespace

TEST_F(SceneFiles, ARunTimeSceneSwitchReportsAnyFailure) {
  engine().Registry().Register<Greedy>("Greedy");
  Scene("Good", kGood);
  engine().LoadSceneNow("Good");
  Scene("Hungry", R"({"objects": [{"name": "X", "components": [{"type": "Greedy"}]}]})");
  // Uses the end-of-frame load, since LoadSceneNow reports by throwing, whereas here the failure
  // must end up in LastSceneError and in the log.
  engine().LoadScene("Hungry");
  harness_.Frames(1);
  ASSERT_TRUE(engine().LastSceneError().has_value());
  EXPECT_EQ(*engine().LastSceneError(), "scene Hungry could not be loaded: std::bad_alloc");
  EXPECT_TRUE(engine().Log().Contains("error: scene Hungry could not be loaded: std::bad_alloc"));
  // The component fails while it is being made, and at that point the old scene must still be
  // whole.
  EXPECT_EQ(engine().ActiveSceneName(), "Good") << "read before anything changed";
}

namespace {

// Counts the fixed steps taken by its own object. A new load makes a new object, so the count
// begins at 0 again.
class Stepper : public Component {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

}  // namespace

// A scene loaded after the game has run a while steps its physics as one loaded first does:
// Replay and Next must give the same level as a fresh start.
TEST_F(SceneFiles, ANewSceneStepsAsIfTheGameHadJustStarted) {
  engine().Registry().Register<Stepper>("Stepper");
  Scene("Steps", R"({"objects": [{"name": "Stepper", "components": [{"type": "Stepper"}]}]})");
  auto play = [&](int frames_before) {
    // A frame is 5/300 s and a fixed step 6/300 s, so most frame counts leave some time over that
    // has not yet been stepped. The load must not carry that remainder into the new scene.
    harness_.Frames(frames_before);  // leaves part of a step over from before
    engine().LoadScene("Steps");
    // The switch happens at the end of this frame, so the twelve frames counted below belong
    // wholly to the new scene.
    harness_.Frames(1);
    std::vector<int> steps;
    for (int i = 0; i < 12; ++i) {
      harness_.Frames(1);
      // Looked up afresh each time, and the total is stored after every frame, not just at the
      // end.
      steps.push_back(engine().FindByPath("/Stepper")->GetComponent<Stepper>()->steps);
    }
    return steps;
  };
  // The run with no frames before the load is the pattern the others must repeat. Twelve frames
  // are exactly ten steps, so the final total would be 10 even with time left over. It is the
  // frame in which each step falls that would shift, which is why whole lists are compared.
  const std::vector<int> first = play(0);
  EXPECT_EQ(first.back(), 10) << "12 frames of 1/60 s hold 10 steps of 1/50 s";
  // These counts would leave different remainders: from zero, one frame leaves 5/300 s, two leave
  // 4/300 s and four leave 2/300 s.
  for (const int before : {1, 2, 4, 7}) EXPECT_EQ(play(before), first) << before << " frames before";
}
