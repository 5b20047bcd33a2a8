/*
 * Builds the world the rig tests run in: platform components and rig prefabs on a test engine, the
 * proving ground scene, and helpers that put rigs on it. The constructor installs the prefabs
 * before it loads the scene. Truck and TrailerBehind both go through Spawn, which reads a small
 * piece of scene JSON and hands the result to the engine. The truck has to come first, since
 * TrailerBehind and Hitch look up its catalogue entry by its object's name.
 */
#include "rig_fixture.h"

#include "platform/audio/audio.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/install.h"
#include "platform/vehicle/vehicle_system.h"
#include "rigs/register_rigs.h"
#include "rigs/rig_builder.h"

namespace vehicle_test {

void InstallRigs(platform::Engine& e) {
  platform::InstallVehicles(e);
  // One component type stands for its whole family here: if it is already in the registry, the
  // family is not registered a second time.
  if (!e.Registry().Find("RigidBody")) platform::RegisterPhysicsComponents(e.Registry());
  if (!e.Registry().Find("VehicleController")) platform::RegisterVehicleComponents(e.Registry());
  // The rigs and the ground carry meshes and sounds; headless, nothing draws or plays them.
  platform::EnsureRenderComponentsRegistered(e);
  if (!e.Registry().Find("AudioSource")) platform::RegisterAudioComponents(e.Registry());
  rigs::RegisterRigPrefabs(e);
}

ProvingGround::ProvingGround() {
  InstallRigs(engine());
  catalogue = rigs::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  engine().LoadSceneNow("ProvingGround");
}

void ProvingGround::ClearScene() {
  for (const char* name : {"Truck3", "Trailer1"})
    if (auto* o = engine().FindByPath(std::string("/") + name)) engine().Destroy(*o);
  harness.Frames(1);
}

platform::SceneObject& ProvingGround::Spawn(const nlohmann::json& object) {
  auto roots = platform::ReadSceneJson(engine(), nlohmann::json{{"objects", {object}}}.dump(), "test rig");
  // The reference is to the object, not to the slot in roots, so it stays good after roots is
  // moved into the engine.
  platform::SceneObject& root = *roots.front();
  engine().AdoptRoots(std::move(roots), engine().ActiveSceneName());
  return root;
}

platform::VehicleController& ProvingGround::Truck(const std::string& name, Vec3 position, float yaw) {
  auto& truck = Spawn({{"prefab", "rigs/" + name},
                       {"position", {position.x, position.y, position.z}},
                       {"rotation", {0.0f, yaw, 0.0f}}});
  auto* controller = truck.GetComponent<platform::VehicleController>();
  controller->SetPlayerControlled(false);
  return *controller;
}

platform::SceneObject& ProvingGround::TrailerBehind(const std::string& name, platform::VehicleController& truck,
                                                    float gap, const nlohmann::json& children) {
  auto& model = rigs::FindRigModel(catalogue, "trailers", name);
  auto& truck_model = rigs::FindRigModel(catalogue, "trucks", truck.Object().Name());
  const float coupling_z = rigs::TruckCouplingLocal(truck_model).z;
  // Worked out in the truck's own space, where behind is negative z. With the coupling at -2, a
  // gap of 1 and a kingpin 4 ahead of the trailer's origin, the origin goes to -2 - 1 - 4 = -7, so
  // the kingpin stands at -3, 1 m behind the coupling.
  const Vec3 at = truck.Object().TransformPoint(Vec3(0.0f, 0.0f, coupling_z - gap - model.at("kingpin").get<float>()));
  // Only the heading is taken over, so the trailer starts level even if the truck is tilted.
  const float yaw = platform::ToEulerDegrees(truck.Object().WorldRotation()).y;
  const std::string point = rigs::GameRigNames().point_prefix + truck.Object().Name();
  return Spawn({{"prefab", "rigs/" + name},
                {"position", {at.x, 0.0f, at.z}},
                {"rotation", {0.0f, yaw, 0.0f}},
                {"overrides", {{{"path", point}, {"active", true}}}},
                {"children", children}});
}

platform::TrailerHitch& ProvingGround::Hitch(platform::VehicleController& truck) {
  // Each call adds another hitch component, so call this once per truck.
  auto& hitch = truck.Object().FindChild("Coupling")->AddComponent<platform::TrailerHitch>();
  hitch.SetPointTag(rigs::GameRigNames().point_tag);
  hitch.SetTrailerWheels("Wheels");
  hitch.SetConnectedAnchor(
      rigs::TractorConnectedAnchor(catalogue, rigs::FindRigModel(catalogue, "trucks", truck.Object().Name())));
  return hitch;
}

}  // namespace vehicle_test
