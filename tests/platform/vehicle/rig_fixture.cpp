#include "rig_fixture.h"

#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/rig_models.h"
#include "platform/vehicle/vehicle_system.h"

namespace vehicle_test {

void TestHitch::FixedUpdate() {
  if (coupled) return;
  auto* physics = GetEngine().GetSystem<platform::PhysicsWorld>();
  auto hit = physics->Raycast(Object().WorldPosition(), -Object().Forward(), rayLength);
  if (!hit || !hit->object || !hit->object->CompareTag("Trailer")) return;
  coupled = true;
  platform::SceneObject& root = hit->object->Root();
  trailer = &root;
  auto* truckBody = Object().GetComponentInParent<platform::RigidBody>();
  auto* joint = root.GetComponent<platform::ConfigurableJoint>();
  auto* body = root.GetComponent<platform::RigidBody>();
  joint->SetConnectedBody(truckBody);
  body->SetConstraints(platform::BodyConstraints::None());
  root.FindChild("Wheels")->SetActive(true);
  root.GetComponent<platform::VehicleTrailer>()->SetEnabled(true);
  root.SetParent(&truckBody->Object());
  Invoke(
      [this, joint, body] {
        joint->SetAutoConfigureConnectedAnchor(false);
        joint->SetConnectedAnchor(tractorAnchor);
        body->SetVelocity(Vec3(0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        seated = true;
      },
      1.5);
}

ProvingGround::ProvingGround() {
  auto& e = engine();
  platform::InstallVehicles(e);
  if (!e.Registry().Find("RigidBody")) platform::RegisterPhysicsComponents(e.Registry());
  if (!e.Registry().Find("VehicleController")) platform::RegisterVehicleComponents(e.Registry());
  catalogue = platform::LoadRigCatalogue(testing_support::ContentDir() / "vehicles" / "rigs.json");
  e.LoadSceneNow("ProvingGround");
}

void ProvingGround::ClearScene() {
  for (const char* name : {"Truck3", "Trailer1"})
    if (auto* o = engine().FindByPath(std::string("/") + name)) engine().Destroy(*o);
  harness.Frames(1);
}

platform::SceneObject& ProvingGround::Spawn(const nlohmann::json& object) {
  auto roots = platform::ReadSceneJson(engine(), nlohmann::json{{"objects", {object}}}.dump(), "test rig");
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
  const Vec3 at = truck.Object().TransformPoint(Vec3(0.0f, 0.0f, couplingZ - gap - model.at("kingpin").get<float>()));
  const float yaw = platform::ToEulerDegrees(truck.Object().WorldRotation()).y;
  return Spawn(platform::BuildTrailerObject(model, catalogue, platform::Placement{"", Vec3(at.x, 0.0f, at.z), yaw},
                                            "For" + truck.Object().Name()));
}

TestHitch& ProvingGround::Hitch(platform::VehicleController& truck) {
  auto& hitch = truck.Object().FindChild("Coupling")->AddComponent<TestHitch>();
  hitch.tractorAnchor = platform::TractorConnectedAnchor(platform::FindRigModel(catalogue, "trucks", truck.Object().Name()));
  return hitch;
}

}  // namespace vehicle_test
