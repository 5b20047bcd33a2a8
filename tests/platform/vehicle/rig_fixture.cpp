/*
 * Builds truck and trailer rigs from a JSON catalogue inside a test scene. The constructor
 * registers the component types, loads the catalogue and opens the scene. Rig descriptions then go
 * through Spawn, which hands the new objects to that scene, so callers get references and not
 * ownership. A truck comes first, since a trailer is placed from its pose and a hitch is added to
 * its coupling.
 */
#include "rig_fixture.h"

#include "platform/audio/audio.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/install.h"
#include "platform/vehicle/rig_models.h"
#include "platform/vehicle/vehicle_system.h"

namespace vehicle_test {

ProvingGround::ProvingGround() {
  auto& e = engine();
  platform::InstallVehicles(e);
  // Each lookup keeps a component type from being registered a second time if it is already in the
  // registry.
  if (!e.Registry().Find("RigidBody")) platform::RegisterPhysicsComponents(e.Registry());
  if (!e.Registry().Find("VehicleController")) platform::RegisterVehicleComponents(e.Registry());
  // The rigs and the ground carry meshes and sounds; headless, nothing draws or plays them.
  platform::EnsureRenderComponentsRegistered(e);
  if (!e.Registry().Find("AudioSource")) platform::RegisterAudioComponents(e.Registry());
  catalogue = platform::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  e.LoadSceneNow("ProvingGround");
}

void ProvingGround::ClearScene() {
  // Names not present are skipped, so clearing an empty scene is fine. Only these two root paths
  // are looked up.
  for (const char* name : {"Truck3", "Trailer1"})
    if (auto* o = engine().FindByPath(std::string("/") + name)) engine().Destroy(*o);
  harness.Frames(1);
}

platform::SceneObject& ProvingGround::Spawn(const nlohmann::json& object) {
  auto roots = platform::ReadSceneJson(engine(), nlohmann::json{{"objects", {object}}}.dump(), "test rig");
  // The reference is taken before roots is moved from. Moving the vector hands over its pointers
  // and leaves the object where it is, so the reference stays good.
  platform::SceneObject& root = *roots.front();
  engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
  return root;
}

platform::VehicleController& ProvingGround::Truck(const std::string& name, Vec3 position, float yaw) {
  auto& model = platform::FindRigModel(catalogue, "trucks", name);
  auto& truck = Spawn(platform::BuildTruckObject(model, platform::Placement{"", position, yaw}));
  auto* controller = truck.GetComponent<platform::VehicleController>();
  controller->SetPlayerControlled(false);
  return *controller;
}

platform::SceneObject& ProvingGround::TrailerBehind(const std::string& name, platform::VehicleController& truck,
                                                    float gap) {
  auto& model = platform::FindRigModel(catalogue, "trailers", name);
  auto& truckModel = platform::FindRigModel(catalogue, "trucks", truck.Object().Name());
  const float couplingZ = platform::TruckCouplingLocal(truckModel).z;
  // The trailer's origin goes its kingpin distance plus the gap behind the coupling. With a
  // coupling at z -2, a gap of 0.5 and a kingpin at 4, it lands at -6.5 in truck space, leaving
  // the kingpin at -2.5. The truck's object name must match its catalogue name.
  const Vec3 at = truck.Object().TransformPoint(Vec3(0.0f, 0.0f, couplingZ - gap - model.at("kingpin").get<float>()));
  const float yaw = platform::ToEulerDegrees(truck.Object().WorldRotation()).y;
  return Spawn(platform::BuildTrailerObject(model, catalogue, platform::Placement{"", Vec3(at.x, 0.0f, at.z), yaw},
                                            "For" + truck.Object().Name()));
}

platform::TrailerHitch& ProvingGround::Hitch(platform::VehicleController& truck) {
  // The truck must already have a "Coupling" child, and each call adds another hitch to it.
  auto& hitch = truck.Object().FindChild("Coupling")->AddComponent<platform::TrailerHitch>();
  hitch.SetConnectedAnchor(
      platform::TractorConnectedAnchor(platform::FindRigModel(catalogue, "trucks", truck.Object().Name())));
  return hitch;
}

}  // namespace vehicle_test
