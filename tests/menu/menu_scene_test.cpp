// The menu scene as data: what the controller and the player rely on being there.
#include <functional>
#include <set>

#include "crosspromo/cp_icon_ad.h"
#include "menu_fixture.h"
#include "platform/engine/component_registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"

using menu_test::MenuFixture;

namespace {

// The constructor opens the menu, so a test body finds the scene loaded and Menu() ready to read.
// The tests here look at that state and tap nothing, which leaves the scene data as the thing
// under test.
class MenuScene : public MenuFixture {
 protected:
  MenuScene() { OpenMenu(); }

  // Depth first, the object itself before its children. No check of the active state is made here,
  // so a caller that cares about hidden objects has to test for them in fn.
  void ForEach(platform::SceneObject& object, const std::function<void(platform::SceneObject&)>& fn) {
    fn(object);
    for (auto* child : object.Children()) ForEach(*child, fn);
  }
  void ForEachInScene(const std::function<void(platform::SceneObject&)>& fn) {
    // Roots kept across loads outlive a scene change and so are not part of the menu scene;
    // counting their widgets would mix in objects the menu does not own.
    for (auto* root : engine().Roots())
      if (!root->KeptAcrossLoads()) ForEach(*root, fn);
  }
  std::size_t MeshCount(platform::SceneObject& model) {
    std::size_t n = 0;
    // Adds up the renderers on the model itself and on its descendants; an object with two
    // renderers counts twice.
    ForEach(model, [&](platform::SceneObject& o) { n += o.GetComponents<platform::MeshRenderer>().size(); });
    return n;
  }
  // The names of every part of the model, however deep.
  std::set<std::string> PartNames(platform::SceneObject& model) {
    std::set<std::string> names;
    // Starts at the children, so the model's own name stays out of the set. With it in, Truck1 and
    // Truck2 would differ by that name alone, even if built from the same parts.
    for (auto* part : model.Children()) {
      names.insert(part->Name());
      // merge leaves a name that is already present behind in the temporary set, so a repeated
      // part name appears once.
      names.merge(PartNames(*part));
    }
    return names;
  }
};

TEST_F(MenuScene, EveryControllerReferenceIsSet) {
  const platform::ComponentType* type = engine().Registry().Find("MainMenu");
  ASSERT_NE(type, nullptr);
  for (const platform::FieldInfo& field : type->Fields()) {
    // Reads the controller's value of the field as JSON, in which an unset reference is expected
    // to show as null. A list is itself not null, so its items are checked one by one below.
    const platform::Json value = field.write(Menu());
    EXPECT_FALSE(value.is_null()) << field.name << " is not set in the scene";
    if (value.is_array()) {
      for (const auto& item : value) EXPECT_FALSE(item.is_null()) << field.name << " has an empty item";
    }
  }
}

TEST_F(MenuScene, EveryButtonAndTheSliderIsBound) {
  int buttons = 0;
  ForEachInScene([&](platform::SceneObject& o) {
    if (auto* button = o.GetComponent<platform::UiButton>()) {
      // Counted before the icon's early return, so the icon's button is part of the total.
      ++buttons;
      // The cross-promotion icon binds its click itself once an ad has arrived.
      auto* icon = o.Parent() ? o.Parent()->GetComponent<CPIconAd>() : nullptr;
      // Leaves the lambda for this object alone; the walk carries on with the next one.
      if (icon && icon->MyAdBtn.Get() == &o) return;
      EXPECT_FALSE(button->onClick.Persistent().empty()) << o.Path() << " does nothing when clicked";
    }
    if (auto* slider = o.GetComponent<platform::UiSlider>()) {
      EXPECT_FALSE(slider->onValueChanged.Persistent().empty()) << o.Path();
    }
  });
  // Keeps the test from passing on a walk that found little. The level panels alone give 4 x 15 =
  // 60 buttons, so more than 100 needs the other panels too.
  EXPECT_GT(buttons, 100);
}

TEST_F(MenuScene, BackButtonsAndModeButtonsPassTheirCodes) {
  // Joins handler and code, so OnBackClick with 1 reads "OnBackClick 1". An unbound button gives
  // an empty string, which fails the comparison instead of reading actions[0]. EXPECT is used
  // because ASSERT cannot return from a lambda that yields a value.
  auto arg_of = [&](const std::string& path) {
    const auto& actions = At(path).GetComponent<platform::UiButton>()->onClick.Persistent();
    EXPECT_EQ(actions.size(), 1u) << path;
    return actions.empty() ? std::string() : actions[0].method + " " + std::to_string(std::get<int>(actions[0].arg));
  };
  EXPECT_EQ(arg_of("/Canvas/TruckSelectionPanel/Back"), "OnBackClick 1");
  EXPECT_EQ(arg_of("/Canvas/SettingsPanel/Box/Close"), "OnBackClick 2");
  EXPECT_EQ(arg_of("/Canvas/TrailerSelectionPanel/Back"), "OnBackClick 4");
  EXPECT_EQ(arg_of("/Canvas/ModeSelectionPanel/Back"), "OnBackClick 5");
  for (const char* mode : {"Hill", "Offroad", "City", "Parking"})
    EXPECT_EQ(arg_of(std::string("/Canvas/") + mode + "LevelsPanel/Back"), "OnBackClick 6");
  EXPECT_EQ(arg_of("/Canvas/ModeSelectionPanel/Hill"), "OnHillOrOffroadModeClick 1");
  EXPECT_EQ(arg_of("/Canvas/ModeSelectionPanel/Offroad"), "OnHillOrOffroadModeClick 2");
  EXPECT_EQ(arg_of("/Canvas/ModeSelectionPanel/City"), "OnHillOrOffroadModeClick 3");
  EXPECT_EQ(arg_of("/Canvas/ModeSelectionPanel/Parking"), "OnHillOrOffroadModeClick 4");
}

TEST_F(MenuScene, FourLevelPanelsOfFifteenLockedButtons) {
  // The mode name also builds the handler name further down: "Hill" gives
  // "OnHillLevelButtonClick".
  const std::pair<const char*, const MainMenu::ObjectList*> modes[] = {
      {"Hill", &Menu().HillLevels}, {"Offroad", &Menu().OffroadLevels},
      {"City", &Menu().CityLevels}, {"Parking", &Menu().ParkingLevels}};
  for (const auto& [mode, list] : modes) {
    ASSERT_EQ(list->size(), 15u) << mode;
    for (int n = 1; n <= 15; ++n) {
      // Levels count from 1 and the list from 0: level 15 is item 14, while its button passes 15.
      platform::SceneObject* button = (*list)[n - 1].Get();
      ASSERT_NE(button, nullptr);
      auto* widget = button->GetComponent<platform::UiButton>();
      ASSERT_NE(widget, nullptr) << button->Path();
      EXPECT_FALSE(widget->interactable) << button->Path() << " must start locked";
      ASSERT_EQ(widget->onClick.Persistent().size(), 1u);
      EXPECT_EQ(widget->onClick.Persistent()[0].method, std::string("On") + mode + "LevelButtonClick");
      EXPECT_EQ(std::get<int>(widget->onClick.Persistent()[0].arg), n);
      auto* status = button->FindChild("LevelStatus");
      ASSERT_NE(status, nullptr) << button->Path();
      ASSERT_NE(status->GetComponent<platform::UiText>(), nullptr);
      EXPECT_EQ(status->GetComponent<platform::UiText>()->text, "Locked");
      ASSERT_NE(button->FindChild("Glow"), nullptr) << button->Path();
      // ActiveSelf reads the glow's own switch, so a hidden parent could not make this pass by
      // accident.
      EXPECT_FALSE(button->FindChild("Glow")->ActiveSelf());
      EXPECT_TRUE(Active(button->Path() + "/Lock")) << "a locked level shows its padlock";
    }
  }
}

TEST_F(MenuScene, OneDistinctModelPerCatalogueVehicle) {
  ASSERT_EQ(Menu().Trucks.size(), Game().TrucksDataList.size());
  ASSERT_EQ(Menu().Trucks.size(), 5u);
  ASSERT_EQ(Menu().Trailers.size(), Game().TrailersDataList.size());
  ASSERT_EQ(Menu().Trailers.size(), 3u);
  // A set of part-name sets: two models with the same names fall together into one entry, and the
  // size drops below 5 + 3 = 8.
  std::set<std::set<std::string>> looks;
  for (auto* list : {&Menu().Trucks, &Menu().Trailers})
    for (std::size_t i = 0; i < list->size(); ++i) {
      platform::SceneObject& model = *(*list)[i].Get();
      EXPECT_GE(MeshCount(model), 20u) << model.Path();
      looks.insert(PartNames(model));
    }
  EXPECT_EQ(looks.size(), 8u) << "every truck and trailer is built from its own set of parts";
  // The order matters as well as the number, because vehicles are picked by index: item 0 is
  // number 1, item 2 is number 3.
  EXPECT_EQ(Menu().Trucks[0]->Name(), "Truck1");
  EXPECT_EQ(Menu().Trailers[2]->Name(), "Trailer3");
}

TEST_F(MenuScene, HomeShowsFirstAndTheOthersWaitAway) {
  EXPECT_EQ(ShownPanel(), "MainMenuPanel");
  for (const char* panel : {"TruckSelectionPanel", "TrailerSelectionPanel", "ModeSelectionPanel", "HillLevelsPanel",
                            "OffroadLevelsPanel", "CityLevelsPanel", "ParkingLevelsPanel", "LoadingPanel"}) {
    // A waiting panel is moved aside rather than switched off, so its position and its active
    // state are checked together. The overlays below work the other way and are switched off.
    EXPECT_EQ(PanelX(panel), MainMenu::kPanelAwayX) << panel;
    EXPECT_TRUE(Active(std::string("/Canvas/") + panel)) << panel << ": sliding panels stay active";
  }
  for (const char* overlay : {"SettingsPanel", "GdprPanel", "PopupPanel"})
    EXPECT_FALSE(Active(std::string("/Canvas/") + overlay)) << overlay;
  EXPECT_TRUE(Active("/AnimatedCamera"));
  EXPECT_FALSE(Active("/RotatingCamera"));
}

}  // namespace
