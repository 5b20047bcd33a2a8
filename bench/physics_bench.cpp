// One physics step of a tractor with its trailer driving circles on a ground box: the rig as
// the game has it (built from the catalogue with its meshes and sounds, a VehicleController
// and a VehicleTrailer on our physics world, stepped through the engine: one 20 ms frame is
// one physics step with the vehicles' updates) against bare Bullet running the same bodies —
// compound chassis, ray-cast wheels with the same suspension, the same 6-DOF coupling — with
// the same speed rule. Read the figures as the ratio of the pair; the target is within 1.3x.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/configurable_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/install.h"
#include "platform/vehicle/trailer_hitch.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_system.h"
#include "platform/vehicle/vehicle_trailer.h"
#include "rigs/register_rigs.h"
#include "rigs/rig_builder.h"

namespace {

using nlohmann::json;
using platform::Vec3;

constexpr platform::Micros kStep = 20000;
constexpr float kStepSeconds = 0.02f;
constexpr float kCruiseKmh = 25.0f;
constexpr float kSteer = 0.35f;  // of full lock
constexpr int kWarmUpSteps = 250;  // coupled, seated and up to speed

json Catalogue() {
  const char* dir = std::getenv("CARGOHAUL_CONTENT_DIR");
  const auto content = dir ? std::filesystem::path(dir) : std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
  return rigs::LoadRigCatalogue(content / "vehicles" / "rigs.json");
}

// Throttle toward the cruising speed, the same rule on both sides.
float Throttle(float kmh) { return std::clamp((kCruiseKmh - kmh) / 5.0f, 0.0f, 1.0f); }

float Num(const json& model, const char* key) { return model.at(key).get<float>(); }

// ---- bare Bullet ----------------------------------------------------------------------------

struct BareWheel {
  Vec3 at;  // in the chassis object's frame, at full extension
  float radius;
  bool steered, driven;
};

// The catalogue's truck or trailer as plain Bullet: a compound chassis and its wheels.
struct BareVehicle {
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<BareWheel> wheels;
  Vec3 com{0.0f};
  float mass = 0.0f;

  void AddBox(Vec3 size, Vec3 centre) {
    boxes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    boxes.back()->setMargin(std::min(0.04f, std::min({size.x, size.y, size.z}) * 0.25f));
    const Vec3 local = centre - com;
    shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(local.x, local.y, local.z)), boxes.back().get());
  }

  void Build(btDiscreteDynamicsWorld& world, Vec3 position) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    motion = std::make_unique<btDefaultMotionState>(
        btTransform(btQuaternion::getIdentity(), btVector3(position.x + com.x, position.y + com.y, position.z + com.z)));
    body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, motion.get(), shape.get(), inertia));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    for (const BareWheel& w : wheels) {
      btRaycastVehicle::btVehicleTuning t;
      t.m_suspensionStiffness = 14.0f;
      t.m_suspensionCompression = 2.6f;
      t.m_suspensionDamping = 3.2f;
      t.m_maxSuspensionTravelCm = 25.0f;
      t.m_frictionSlip = 1.3f;
      t.m_maxSuspensionForce = mass * 9.81f * 9.0f / static_cast<float>(wheels.size());
      const Vec3 mount = w.at + Vec3(0.0f, 0.35f, 0.0f) - com;
      btWheelInfo& info = vehicle->addWheel(btVector3(mount.x, mount.y, mount.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            0.35f, w.radius, t, w.steered);
      info.m_rollInfluence = 0.05f;
    }
    world.addAction(vehicle.get());
    vehicle->resetSuspension();
  }
};

BareVehicle BareTruck(const json& truck) {
  BareVehicle v;
  const float length = Num(truck, "length"), width = Num(truck, "width"), cab = Num(truck, "cabLength");
  const float r = Num(truck, "wheelRadius"), frameBottom = r + 0.1f;
  v.mass = Num(truck, "mass");
  v.com = Vec3(0.0f, r + 0.1f, 0.0f);
  v.shape = std::make_unique<btCompoundShape>();
  v.AddBox(Vec3(width - 0.3f, 0.45f, length), Vec3(0.0f, frameBottom + 0.225f, 0.0f));
  v.AddBox(Vec3(width, 1.9f, cab), Vec3(0.0f, frameBottom + 0.45f + 0.95f, length * 0.5f - cab * 0.5f));
  const auto& axles = truck.at("axles");
  for (std::size_t a = 0; a < axles.size(); ++a)
    for (float side : {-1.0f, 1.0f})
      v.wheels.push_back({Vec3(side * (width * 0.5f - 0.3f), r, axles[a].get<float>()), r, a == 0, a > 0});
  return v;
}

BareVehicle BareTrailer(const json& trailer) {
  BareVehicle v;
  const float width = Num(trailer, "width"), deck = Num(trailer, "deckHeight"), r = Num(trailer, "wheelRadius");
  v.mass = Num(trailer, "mass");
  v.com = Vec3(0.0f, deck - 0.3f, 0.0f);
  v.shape = std::make_unique<btCompoundShape>();
  v.AddBox(Vec3(width, 0.4f, Num(trailer, "length")), Vec3(0.0f, deck + 0.2f, 0.0f));
  for (const auto& z : trailer.at("axles"))
    for (float side : {-1.0f, 1.0f}) v.wheels.push_back({Vec3(side * (width * 0.5f - 0.3f), r - 0.12f, z.get<float>()), r, false, false});
  return v;
}

void BareBulletRig(benchmark::State& state) {
  const json catalogue = Catalogue();
  const json& truckModel = rigs::FindRigModel(catalogue, "trucks", "Truck4");
  const json& trailerModel = rigs::FindRigModel(catalogue, "trailers", "Trailer2");

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Bullet's vehicle ray caster stands only on rigid bodies: the ground is a static one.
  btBoxShape groundShape(btVector3(100.0f, 0.5f, 100.0f));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);

  // The trailer stands with its kingpin over the truck's coupling, seated.
  BareVehicle truck = BareTruck(truckModel), trailer = BareTrailer(trailerModel);
  const Vec3 coupling = rigs::TruckCouplingLocal(truckModel);
  const float kingpin = Num(trailerModel, "kingpin");
  truck.Build(world, Vec3(0.0f));
  trailer.Build(world, Vec3(0.0f, 0.0f, coupling.z - kingpin));
  const Vec3 anchorA = Vec3(0.0f, Num(catalogue, "jointHeight"), kingpin) - trailer.com;
  const Vec3 anchorB = rigs::TractorConnectedAnchor(catalogue, truckModel) - truck.com;
  btGeneric6DofSpring2Constraint joint(*trailer.body, *truck.body,
                                       btTransform(btQuaternion::getIdentity(), btVector3(anchorA.x, anchorA.y, anchorA.z)),
                                       btTransform(btQuaternion::getIdentity(), btVector3(anchorB.x, anchorB.y, anchorB.z)), RO_XZY);
  const float deg = SIMD_PI / 180.0f;
  joint.setLinearLowerLimit(btVector3(0, 0, 0));
  joint.setLinearUpperLimit(btVector3(0, 0, 0));
  joint.setAngularLowerLimit(btVector3(-12 * deg, -85 * deg, -6 * deg));
  joint.setAngularUpperLimit(btVector3(12 * deg, 85 * deg, 6 * deg));
  world.addConstraint(&joint, true);

  const float maxTorque = Num(truckModel, "maxTorque"), radius = Num(truckModel, "wheelRadius");
  const float maxForce = maxTorque * 6.0f * 3.0f / radius / 4.0f;  // about first gear, per driven wheel
  const float trailerRolling = 0.01f * trailer.mass * 9.81f / 4.0f * kStepSeconds;
  auto step = [&] {
    const float kmh = truck.vehicle->getCurrentSpeedKmHour();
    for (int i = 0; i < truck.vehicle->getNumWheels(); ++i) {
      truck.vehicle->applyEngineForce(truck.wheels[i].driven ? Throttle(kmh) * maxForce : 0.0f, i);
      truck.vehicle->setSteeringValue(truck.wheels[i].steered ? kSteer * 0.35f : 0.0f, i);
      truck.vehicle->setBrake(0.0f, i);
    }
    for (int i = 0; i < trailer.vehicle->getNumWheels(); ++i) trailer.vehicle->setBrake(trailerRolling, i);
    world.stepSimulation(kStepSeconds, 0, kStepSeconds);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  for (auto _ : state) {
    step();
    benchmark::ClobberMemory();
  }
  state.counters["km/h"] = truck.vehicle->getCurrentSpeedKmHour();
  world.removeConstraint(&joint);
  world.removeAction(trailer.vehicle.get());
  world.removeAction(truck.vehicle.get());
  world.removeRigidBody(trailer.body.get());
  world.removeRigidBody(truck.body.get());
  world.removeRigidBody(&ground);
}
BENCHMARK(BareBulletRig)->Unit(benchmark::kMicrosecond);

// ---- ours -----------------------------------------------------------------------------------

// Holds the truck to the same speed rule and steer.
class Cruise final : public platform::Component {
 public:
  void FixedUpdate() override {
    auto* truck = GetComponent<platform::VehicleController>();
    truck->SetInput(platform::VehicleInput{Throttle(truck->SpeedKmh()), 0.0f, kSteer, false});
  }
};

platform::SceneObject& Spawn(platform::Engine& engine, const json& object) {
  auto roots = platform::ReadSceneJson(engine, json{{"objects", {object}}}.dump(), "bench rig");
  platform::SceneObject& root = *roots.front();
  engine.AdoptRoots(std::move(roots), engine.ActiveSceneName());
  return root;
}

void EngineRig(benchmark::State& state) {
  const json catalogue = Catalogue();
  const json& truckModel = rigs::FindRigModel(catalogue, "trucks", "Truck4");
  const json& trailerModel = rigs::FindRigModel(catalogue, "trailers", "Trailer2");

  platform::Engine engine(platform::EngineOptions{});
  platform::InstallVehicles(engine);
  platform::RegisterPhysicsComponents(engine.Registry());
  platform::RegisterVehicleComponents(engine.Registry());
  platform::RegisterAudioComponents(engine.Registry());
  platform::EnsureRenderComponentsRegistered(engine);

  platform::SceneObject& ground = engine.CreateObject("Ground");
  ground.SetWorldPosition(Vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<platform::BoxCollider>().SetSize(Vec3(200.0f, 1.0f, 200.0f));

  const rigs::RigNames names = rigs::GameRigNames();
  platform::SceneObject& truckObject = Spawn(engine, rigs::BuildTruck(truckModel, names, rigs::RigVariant::Driven));
  auto* truck = truckObject.GetComponent<platform::VehicleController>();
  truck->SetPlayerControlled(false);
  truck->StartEngine();
  truckObject.AddComponent<Cruise>();
  // The trailer's point for this truck stands just behind the coupling: it couples at once.
  const Vec3 coupling = rigs::TruckCouplingLocal(truckModel);
  json trailerObject = rigs::BuildTrailer(trailerModel, catalogue, names, rigs::RigVariant::Driven);
  trailerObject["position"] = {0.0f, 0.0f, coupling.z - 0.05f - Num(trailerModel, "kingpin")};
  for (auto& child : trailerObject["children"])
    if (child["name"] == names.point_prefix + "Truck4") child["active"] = true;
  Spawn(engine, trailerObject);
  auto& hitch = truckObject.FindChild("Coupling")->AddComponent<platform::TrailerHitch>();
  hitch.SetPointTag(names.point_tag);
  hitch.SetTrailerWheels("Wheels");
  hitch.SetConnectedAnchor(rigs::TractorConnectedAnchor(catalogue, truckModel));

  for (int i = 0; i < kWarmUpSteps; ++i) engine.Tick(kStep);
  if (!hitch.Seated()) state.SkipWithError("the trailer did not couple");
  for (auto _ : state) {
    engine.Tick(kStep);
    benchmark::ClobberMemory();
  }
  state.counters["km/h"] = truck->SpeedKmh();
}
BENCHMARK(EngineRig)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
