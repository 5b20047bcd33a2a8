// The rig builder: every catalogue rig has the tree docs/rigs.md promises, the showroom model
// comes from the same description as the driven one, names are the game's, faults are clear,
// and the catalogue's figures agree with the game's own.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data_provider.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "platform/vehicle/vehicle_wheel.h"
#include "rig_fixture.h"
#include "rigs/register_rigs.h"
#include "rigs/rig_builder.h"

namespace vehicle_test {
namespace {

using platform::SceneObject;

// Loads rigs through the prefab path a scene uses, or calls the builder directly, and compares the
// resulting trees with the catalogue they are built from. The constructor installs the rigs in the
// engine and reads the catalogue separately, so tests can take names, axle counts and rest poses
// from it. Load makes a prefab live in the active scene, AllIn gathers components from it, and
// Dump and Looks strip a tree to what driven and showroom models should share. No test advances
// time, so the checks see rigs as built, before any physics.
class RigBuilder : public ::testing::Test {
 protected:
  RigBuilder() {
    // Has to come before any Load, which relies on the engine resolving names under rigs/.
    InstallRigs(engine());
    catalogue = rigs::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  }
  platform::Engine& engine() { return harness.engine(); }
  // The prefab read as the one object of a scene.
  SceneObject& Load(const std::string& prefab, const std::string& name) {
    // The last argument labels the source in error messages; the test for unknown rigs looks for
    // it. A bad prefab throws here, before anything is added to the scene.
    auto roots = platform::ReadSceneJson(
        engine(), nlohmann::json{{"objects", {{{"name", name}, {"prefab", prefab}}}}}.dump(), "rigs test");
    // Taken before the roots are moved away. Only the owning pointers move, so the reference stays
    // good while the engine keeps the object.
    SceneObject& root = *roots.front();
    engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
    return root;
  }
  testing_support::EngineHarness harness;
  nlohmann::json catalogue;
};

template <class T>
std::vector<T*> AllIn(const SceneObject& object) {
  // The true below includes inactive objects. Without it, lights that start switched off would
  // seem to have no meshes.
  std::vector<T*> out;
  object.CollectComponentsInChildren(out, true);
  return out;
}

// An object's tree with its components and their fields, as a scene file would hold it, less
// where the object itself stands.
nlohmann::json Dump(const platform::Engine& engine, const SceneObject& object) {
  nlohmann::json out = platform::DumpObject(engine, object);
  // Only the top object loses its place; its descendants keep theirs, so a part shifted inside the
  // tree still shows as a difference.
  out.erase("position");
  out.erase("rotation");
  return out;
}

// The looks of a dumped tree: its meshes, without the colliders of its solid parts.
nlohmann::json Looks(nlohmann::json tree) {
  // Works on its own copy, so the caller's tree keeps its colliders. Every component must have a
  // type, since a const lookup of a missing key is not allowed.
  if (auto it = tree.find("components"); it != tree.end()) {
    it->erase(std::remove_if(it->begin(), it->end(), [](const nlohmann::json& c) { return c["type"] == "BoxCollider"; }),
              it->end());
    // An emptied list is dropped whole: an object dumped with no components key would otherwise
    // differ from one whose only component was a collider.
    if (it->empty()) tree.erase(it);
  }
  // Each child is moved out, stripped and put back, which carries the rule down to every depth.
  if (auto it = tree.find("children"); it != tree.end())
    for (auto& child : *it) child = Looks(std::move(child));
  return tree;
}

TEST_F(RigBuilder, EveryTruckHasTheDocumentedTree) {
  for (const auto& model : catalogue["trucks"]) {
    const std::string name = model["name"];
    SCOPED_TRACE(name);
    // Loaded under a name other than the rig's own, so a reference looked up by the rig's name
    // would not happen to find this truck.
    SceneObject& truck = Load("rigs/" + name, "Driven" + name);
    EXPECT_EQ(truck.Tag(), "Player");
    EXPECT_NE(truck.GetComponent<platform::RigidBody>(), nullptr);
    auto* controller = truck.GetComponent<platform::VehicleController>();
    ASSERT_NE(controller, nullptr);
    // The controller's references lead into this instance, not to a truck of the rig's own name.
    for (auto* wheel : AllIn<platform::VehicleWheel>(*truck.FindChild("Wheels")))
      EXPECT_TRUE(wheel->Object().IsChildOf(truck));
    // Two wheels an axle: three axles make six children.
    EXPECT_EQ(truck.FindChild("Wheels")->ChildCount(), 2 * model["axles"].size());

    for (const char* camera : {"DriverCamera", "TopCamera"}) {
      SceneObject* o = truck.FindChild(camera);
      ASSERT_NE(o, nullptr) << camera;
      // FindChild also finds inactive objects, so a camera can be present and still switched off,
      // as it must be at the start.
      EXPECT_FALSE(o->ActiveSelf()) << camera;
      EXPECT_NE(o->GetComponent<platform::Camera>(), nullptr) << camera;
    }
    EXPECT_GT(truck.FindChild("DriverCamera")->LocalPosition().y, 2.0f) << "at the driver's eyes";
    EXPECT_GT(truck.FindChild("TopCamera")->LocalPosition().y, 10.0f) << "high over the rig";
    for (const char* group : {"Headlights", "Lights"}) {
      ASSERT_NE(truck.FindChild(group), nullptr) << group;
      EXPECT_FALSE(truck.FindChild(group)->ActiveSelf()) << group;
      EXPECT_FALSE(AllIn<platform::MeshRenderer>(*truck.FindChild(group)).empty()) << group;
    }
    EXPECT_NE(truck.FindChild("Headlights/BeamLeft"), nullptr);
    EXPECT_NE(truck.FindChild("Headlights/BeamRight"), nullptr);
    SceneObject* engine_sound = truck.FindChild("All Audio Sources/Engine");
    ASSERT_NE(engine_sound, nullptr);
    EXPECT_NE(engine_sound->GetComponent<platform::AudioSource>(), nullptr);
    EXPECT_EQ(truck.FindChild("Indicators")->ChildCount(), 4u);
    // The coupling key must be in every truck's entry, because a const lookup does not add it. A
    // value that is not an array marks a truck that cannot tow.
    EXPECT_EQ(truck.FindChild("Coupling") != nullptr, model["coupling"].is_array()) << "only tractors couple";
  }
}

TEST_F(RigBuilder, EveryTrailerHasACouplingPointPerTractorAndItsWheelsPickPointAndJoint) {
  for (const auto& model : catalogue["trailers"]) {
    const std::string name = model["name"];
    SCOPED_TRACE(name);
    SceneObject& trailer = Load("rigs/" + name, "Driven" + name);
    EXPECT_NE(trailer.GetComponent<platform::ConfigurableJoint>(), nullptr);
    auto* drive = trailer.GetComponent<platform::VehicleTrailer>();
    ASSERT_NE(drive, nullptr);
    EXPECT_FALSE(drive->Enabled()) << "until coupled";
    for (const char* point : {"ForTruck3", "ForTruck4", "ForTruck5"}) {
      SceneObject* o = trailer.FindChild(point);
      ASSERT_NE(o, nullptr) << point;
      EXPECT_EQ(o->Tag(), "Trailer") << point;
      EXPECT_FALSE(o->ActiveSelf()) << point << ": the level shows the chosen truck's";
    }
    // Truck1 has no coupling, so a trailer must not offer it a point.
    EXPECT_EQ(trailer.FindChild("ForTruck1"), nullptr);
    // The wheels start inactive because an uncoupled trailer rests on its Standing part; they are
    // still counted below.
    EXPECT_FALSE(trailer.FindChild("Wheels")->ActiveSelf());
    EXPECT_EQ(trailer.FindChild("Wheels")->ChildCount(), 2 * model["axles"].size());
    SceneObject* pick = trailer.FindChild("PickPoint");
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->ActiveSelf());
    EXPECT_FALSE(AllIn<platform::MeshRenderer>(*pick).empty()) << "a marker the player sees";
  }
}

TEST_F(RigBuilder, TheShowroomModelIsTheDrivenModelWithoutItsMachinery) {
  for (const auto* list : {&catalogue["trucks"], &catalogue["trailers"]})
    for (const auto& model : *list) {
      const std::string name = model["name"];
      SCOPED_TRACE(name);
      SceneObject& driven = Load("rigs/" + name, "Driven" + name);
      // Both versions stand in the scene at once, under different names.
      SceneObject& shown = Load("rigs/" + name + "/display", "Shown" + name);
      EXPECT_TRUE(shown.Components().empty());
      EXPECT_TRUE(AllIn<platform::RigidBody>(shown).empty());
      EXPECT_TRUE(AllIn<platform::Collider>(shown).empty()) << "nothing solid in the showroom";
      EXPECT_TRUE(AllIn<platform::Camera>(shown).empty());
      EXPECT_TRUE(AllIn<platform::AudioSource>(shown).empty());
      for (const char* part : {"Body", "Standing", "Lights"}) {
        // A part the driven rig lacks is skipped, but one it has must be in the showroom too.
        if (!driven.FindChild(part)) continue;
        ASSERT_NE(shown.FindChild(part), nullptr) << part;
        // Dump drops the part's own position and rotation, so a body sunk on its springs still
        // matches. Looks drops the colliders only the driven rig carries.
        EXPECT_EQ(Looks(Dump(engine(), *shown.FindChild(part))), Looks(Dump(engine(), *driven.FindChild(part)))) << part;
      }
      // The same wheels, less the physics.
      if (list == &catalogue["trucks"]) {
        SceneObject* wheels = shown.FindChild("Wheels");
        ASSERT_NE(wheels, nullptr);
        // The loop below indexes both wheel lists by the same number, so unequal counts must stop
        // the test here.
        ASSERT_EQ(wheels->ChildCount(), driven.FindChild("Wheels")->ChildCount());
        for (std::size_t i = 0; i < wheels->ChildCount(); ++i) {
          const SceneObject& a = wheels->Child(i);
          const SceneObject& b = driven.FindChild("Wheels")->Child(i);
          // Compared exactly, without a tolerance, since both positions come from the same
          // description.
          EXPECT_EQ(a.LocalPosition(), b.LocalPosition());
          ASSERT_EQ(a.ChildCount(), b.ChildCount());
          // Compares what hangs under each wheel, not the wheel itself, because the driven one
          // also carries physics components.
          for (std::size_t m = 0; m < a.ChildCount(); ++m)
            EXPECT_EQ(Dump(engine(), a.Child(m)), Dump(engine(), b.Child(m)));
        }
        // Sunk and pitched on the springs, as the driven truck stands.
        const rigs::RestPose rest = rigs::TruckRestPose(model);
        // With no sag, the next check would accept a body lowered by almost nothing. For a sag of
        // 0.1 the body must lie below -0.09.
        EXPECT_GT(rest.sag, 0.05f);
        EXPECT_LT(shown.FindChild("Body")->LocalPosition().y, -0.9f * rest.sag);
        EXPECT_NEAR(shown.FindChild("Body")->LocalEulerAngles().x, rest.pitch, 1e-3f);
      }
    }
}

TEST_F(RigBuilder, TheBuilderWritesOnlyTheNamesItIsGiven) {
  // Made-up names, so that any default written by the builder in their place stands out.
  const rigs::RigNames names{"Hero", "Hook", "Hook"};
  const auto truck = rigs::BuildTruck(rigs::FindRigModel(catalogue, "trucks", "Truck4"), names, rigs::RigVariant::Driven);
  EXPECT_EQ(truck["tag"], "Hero");
  // The trailer needs the whole catalogue as well as its own model, as it gets a coupling point
  // for each tractor.
  const auto trailer = rigs::BuildTrailer(rigs::FindRigModel(catalogue, "trailers", "Trailer2"), catalogue, names,
                                          rigs::RigVariant::Driven);
  int points = 0;
  for (const auto& child : trailer["children"])
    if (child.value("tag", "") == "Hook") {
      ++points;
      // rfind from position 0 returns 0 only when the name starts with the prefix, as HookTruck3
      // does.
      EXPECT_EQ(child["name"].get<std::string>().rfind("HookTruck", 0), 0u) << child["name"];
    }
  EXPECT_EQ(points, 3);
  // The quotes are part of the search: only a string that is exactly Trailer counts, so the model
  // name Trailer2 does not trip it.
  EXPECT_EQ(trailer.dump().find("\"Trailer\""), std::string::npos);
  EXPECT_EQ(truck.dump().find("\"Player\""), std::string::npos);
}

TEST_F(RigBuilder, AnUnknownRigOrVariantIsASceneErrorNamingIt) {
  struct Case {
    const char* prefab;
    const char* mentions;
  };
  for (const Case& c : {Case{"rigs/Truck9", "no truck or trailer named 'Truck9'"},
                        Case{"rigs/Truck3/shiny", "unknown rig variant 'shiny'"}}) {
    SCOPED_TRACE(c.prefab);
    try {
      // Must throw; if it returns, the next line records the failure. Catching by hand rather than
      // with a throw assertion lets the message be examined.
      Load(c.prefab, "X");
      ADD_FAILURE() << "loaded";
    } catch (const platform::SceneError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
      EXPECT_NE(what.find("rigs.json"), std::string::npos) << what;
      // The label given by Load, then the path of the object that asked for the rig.
      EXPECT_NE(what.find("rigs test: /X"), std::string::npos) << what;
    }
  }
}

TEST_F(RigBuilder, TheCatalogueFileAgreesWithTheGamesCatalogue) {
  const auto trucks = DataProvider::GetVehiclesDataList();
  const auto trailers = DataProvider::GetTrailersDataList();
  // Sizes are settled first, because the loops pair entries by index and would run past a shorter
  // list.
  ASSERT_EQ(catalogue["trucks"].size(), trucks.size());
  ASSERT_EQ(catalogue["trailers"].size(), trailers.size());
  for (std::size_t i = 0; i < trucks.size(); ++i) {
    SCOPED_TRACE(trucks[i]->Name);
    EXPECT_EQ(catalogue["trucks"][i]["name"], trucks[i]->Name) << "in the same order";
    EXPECT_FLOAT_EQ(catalogue["trucks"][i]["power"].get<float>(), trucks[i]->Power) << "the showroom's power figure";
    // Trucks 1 and 2 carry their own load; 3 to 5 tow a trailer.
    EXPECT_EQ(catalogue["trucks"][i]["coupling"].is_array(), trucks[i]->Id >= 3);
  }
  // Trailers are compared by name and order only.
  for (std::size_t i = 0; i < trailers.size(); ++i) EXPECT_EQ(catalogue["trailers"][i]["name"], trailers[i]->Name);
}

}  // namespace
}  // namespace vehicle_test
