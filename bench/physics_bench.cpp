// One physics step of a tractor with its trailer driving circles on a ground box: the rig as
// the game has it (built from the catalogue with its meshes and sounds, a VehicleController
// and a VehicleTrailer on our physics world, stepped through the engine: one 20 ms frame is
// one physics step with the vehicles' updates) against bare Bullet running the same bodies —
// compound chassis of the same boxes, ray-cast wheels with the same suspension, the same 6-DOF
// coupling — with the same speed rule, the wheel rays cast alike (past the own chassis, exact
// against boxes).
// Both run in alternating blocks in one benchmark; x_bare is the ratio; the target is 1.3x.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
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

// The wheel rays as a careful hand would cast them: past the vehicle's own chassis, and against
// boxes by the exact slab test rather than Bullet's iterative convex one (the ground is a box).
class BareRaycaster final : public btVehicleRaycaster {
 public:
  BareRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Ray final : btCollisionWorld::ClosestRayResultCallback {
      Ray(const btVector3& f, const btVector3& t, const btCollisionObject* own) : ClosestRayResultCallback(f, t), own(own) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == own || !ClosestRayResultCallback::needsCollision(proxy)) return false;
        if (object->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        btScalar fraction = 0;
        btVector3 normal;
        if (SlabHit(*object, fraction, normal) && fraction < m_closestHitFraction) {
          btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
          const_cast<Ray*>(this)->addSingleResult(hit, true);
        }
        return false;
      }
      bool SlabHit(const btCollisionObject& object, btScalar& fraction, btVector3& normal) const {
        const btVector3 half = static_cast<const btBoxShape*>(object.getCollisionShape())->getHalfExtentsWithMargin();
        const btTransform& frame = object.getWorldTransform();
        const btVector3 a = frame.invXform(m_rayFromWorld), d = frame.invXform(m_rayToWorld) - a;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        btScalar side = 0;
        for (int i = 0; i < 3; ++i) {
          if (std::abs(d[i]) < SIMD_EPSILON) {
            if (std::abs(a[i]) > half[i]) return false;
            continue;
          }
          btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i], face = -1;
          if (t0 > t1) std::swap(t0, t1), face = 1;
          if (t0 > enter) enter = t0, axis = i, side = face;
          leave = std::min(leave, t1);
          if (enter > leave) return false;
        }
        if (axis < 0) return false;
        btVector3 local(0, 0, 0);
        local[axis] = side;
        fraction = enter;
        normal = frame.getBasis() * local;
        return true;
      }
      const btCollisionObject* own;
    };
    Ray ray(from, to, &chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btRigidBody& chassis_;
};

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
  std::unique_ptr<BareRaycaster> raycaster;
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
    raycaster = std::make_unique<BareRaycaster>(world, *body);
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

// Every solid box of a driven rig as the builder makes it, in the rig's frame: the same compound
// children our side's chassis gets (the trailer's headboard and stakes too). The builder turns
// no object that carries a collider; the bare rig refuses one that it does.
void CollectBoxes(const json& object, Vec3 at, BareVehicle& v) {
  if (!object.value("active", true)) return;
  if (auto p = object.find("position"); p != object.end()) at += Vec3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>());
  const auto vec = [](const json& c, const char* key) {
    const json& a = c.at(key);
    return Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>());
  };
  const bool turned = object.contains("rotation") && vec(object, "rotation") != Vec3(0.0f);
  for (const auto& c : object.value("components", json::array())) {
    if (c.value("type", "") != "BoxCollider" || c.value("isTrigger", false)) continue;
    if (turned) throw std::runtime_error(object.value("name", "") + ": the bare rig has no turned boxes");
    v.AddBox(vec(c, "size"), at + (c.contains("center") ? vec(c, "center") : Vec3(0.0f)));
  }
  for (const auto& child : object.value("children", json::array())) CollectBoxes(child, at, v);
}

BareVehicle BareTruck(const json& truck) {
  BareVehicle v;
  const float width = Num(truck, "width"), r = Num(truck, "wheelRadius");
  v.mass = Num(truck, "mass");
  v.com = Vec3(0.0f, r + 0.1f, 0.0f);
  v.shape = std::make_unique<btCompoundShape>();
  CollectBoxes(rigs::BuildTruck(truck, rigs::GameRigNames(), rigs::RigVariant::Driven), Vec3(0.0f), v);
  const auto& axles = truck.at("axles");
  for (std::size_t a = 0; a < axles.size(); ++a)
    for (float side : {-1.0f, 1.0f})
      v.wheels.push_back({Vec3(side * (width * 0.5f - 0.3f), r, axles[a].get<float>()), r, a == 0, a > 0});
  return v;
}

BareVehicle BareTrailer(const json& trailer, const json& catalogue) {
  BareVehicle v;
  const float width = Num(trailer, "width"), deck = Num(trailer, "deckHeight"), r = Num(trailer, "wheelRadius");
  v.mass = Num(trailer, "mass");
  v.com = Vec3(0.0f, deck - 0.3f, 0.0f);
  v.shape = std::make_unique<btCompoundShape>();
  CollectBoxes(rigs::BuildTrailer(trailer, catalogue, rigs::GameRigNames(), rigs::RigVariant::Driven), Vec3(0.0f), v);
  for (const auto& z : trailer.at("axles"))
    for (float side : {-1.0f, 1.0f}) v.wheels.push_back({Vec3(side * (width * 0.5f - 0.3f), r - 0.12f, z.get<float>()), r, false, false});
  return v;
}

// The bare rig: its own world with the ground, the truck, the trailer and the coupling.
struct BareRig {
  json catalogue = Catalogue();
  const json& truck_model = rigs::FindRigModel(catalogue, "trucks", "Truck4");
  const json& trailer_model = rigs::FindRigModel(catalogue, "trailers", "Trailer2");
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet's vehicle ray caster stands only on rigid bodies: the ground is a static one.
  btBoxShape ground_shape{btVector3(100.0f, 0.5f, 100.0f)};
  btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &ground_shape)};
  BareVehicle truck = BareTruck(truck_model), trailer = BareTrailer(trailer_model, catalogue);
  std::unique_ptr<btGeneric6DofSpring2Constraint> joint;
  float max_force = 0, trailer_rolling = 0;

  BareRig() {
    world.setGravity(btVector3(0, -9.81f, 0));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);
    // The trailer stands with its kingpin over the truck's coupling, seated.
    const Vec3 coupling = rigs::TruckCouplingLocal(truck_model);
    const float kingpin = Num(trailer_model, "kingpin");
    truck.Build(world, Vec3(0.0f));
    trailer.Build(world, Vec3(0.0f, 0.0f, coupling.z - kingpin));
    const Vec3 anchor_a = Vec3(0.0f, Num(catalogue, "jointHeight"), kingpin) - trailer.com;
    const Vec3 anchor_b = rigs::TractorConnectedAnchor(catalogue, truck_model) - truck.com;
    joint = std::make_unique<btGeneric6DofSpring2Constraint>(
        *trailer.body, *truck.body, btTransform(btQuaternion::getIdentity(), btVector3(anchor_a.x, anchor_a.y, anchor_a.z)),
        btTransform(btQuaternion::getIdentity(), btVector3(anchor_b.x, anchor_b.y, anchor_b.z)), RO_XZY);
    const float deg = SIMD_PI / 180.0f;
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    joint->setAngularLowerLimit(btVector3(-12 * deg, -85 * deg, -6 * deg));
    joint->setAngularUpperLimit(btVector3(12 * deg, 85 * deg, 6 * deg));
    world.addConstraint(joint.get(), true);
    const float max_torque = Num(truck_model, "maxTorque"), radius = Num(truck_model, "wheelRadius");
    max_force = max_torque * 6.0f * 3.0f / radius / 4.0f;  // about first gear, per driven wheel
    trailer_rolling = 0.01f * trailer.mass * 9.81f / 4.0f * kStepSeconds;
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  ~BareRig() {
    world.removeConstraint(joint.get());
    world.removeAction(trailer.vehicle.get());
    world.removeAction(truck.vehicle.get());
    world.removeRigidBody(trailer.body.get());
    world.removeRigidBody(truck.body.get());
    world.removeRigidBody(&ground);
  }
  void Step() {
    const float kmh = truck.vehicle->getCurrentSpeedKmHour();
    for (int i = 0; i < truck.vehicle->getNumWheels(); ++i) {
      truck.vehicle->applyEngineForce(truck.wheels[i].driven ? Throttle(kmh) * max_force : 0.0f, i);
      truck.vehicle->setSteeringValue(truck.wheels[i].steered ? kSteer * 0.35f : 0.0f, i);
      truck.vehicle->setBrake(0.0f, i);
    }
    for (int i = 0; i < trailer.vehicle->getNumWheels(); ++i) trailer.vehicle->setBrake(trailer_rolling, i);
    world.stepSimulation(kStepSeconds, 0, kStepSeconds);
  }
  float Kmh() const { return truck.vehicle->getCurrentSpeedKmHour(); }
};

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

// The rig as the game has it, in an engine: one 20 ms frame is one physics step.
struct EngineRig {
  json catalogue = Catalogue();
  platform::Engine engine{platform::EngineOptions{}};
  platform::VehicleController* truck = nullptr;
  platform::TrailerHitch* hitch = nullptr;

  EngineRig() {
    const json& truck_model = rigs::FindRigModel(catalogue, "trucks", "Truck4");
    const json& trailer_model = rigs::FindRigModel(catalogue, "trailers", "Trailer2");
    platform::InstallVehicles(engine);
    platform::RegisterPhysicsComponents(engine.Registry());
    platform::RegisterVehicleComponents(engine.Registry());
    platform::RegisterAudioComponents(engine.Registry());
    platform::EnsureRenderComponentsRegistered(engine);

    platform::SceneObject& ground = engine.CreateObject("Ground");
    ground.SetWorldPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<platform::BoxCollider>().SetSize(Vec3(200.0f, 1.0f, 200.0f));

    const rigs::RigNames names = rigs::GameRigNames();
    platform::SceneObject& truck_object = Spawn(engine, rigs::BuildTruck(truck_model, names, rigs::RigVariant::Driven));
    truck = truck_object.GetComponent<platform::VehicleController>();
    truck->SetPlayerControlled(false);
    truck->StartEngine();
    truck_object.AddComponent<Cruise>();
    // The trailer's point for this truck stands just behind the coupling: it couples at once.
    const Vec3 coupling = rigs::TruckCouplingLocal(truck_model);
    json trailer_object = rigs::BuildTrailer(trailer_model, catalogue, names, rigs::RigVariant::Driven);
    trailer_object["position"] = {0.0f, 0.0f, coupling.z - 0.05f - Num(trailer_model, "kingpin")};
    for (auto& child : trailer_object["children"])
      if (child["name"] == names.point_prefix + "Truck4") child["active"] = true;
    Spawn(engine, trailer_object);
    hitch = &truck_object.FindChild("Coupling")->AddComponent<platform::TrailerHitch>();
    hitch->SetPointTag(names.point_tag);
    hitch->SetTrailerWheels("Wheels");
    hitch->SetConnectedAnchor(rigs::TractorConnectedAnchor(catalogue, truck_model));
    for (int i = 0; i < kWarmUpSteps; ++i) Step();
  }
  void Step() { engine.Tick(kStep); }
};

double MicrosOf(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// One block of steps of each in turn, per iteration; the time is ours.
void RigStep(benchmark::State& state) {
  BareRig bare;
  EngineRig ours;
  if (!ours.hitch->Seated()) state.SkipWithError("the trailer did not couple");
  // The ground, then the truck's and the trailer's boxes: one collider each on our side.
  const std::size_t bare_boxes = 1 + bare.truck.boxes.size() + bare.trailer.boxes.size();
  if (ours.engine.GetSystem<platform::PhysicsWorld>()->ColliderCount() != bare_boxes)
    state.SkipWithError("the bare rig has not the same boxes as ours");
  constexpr int kBlock = 25;
  double bare_us = 0, ours_us = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) bare.Step();
    bare_us += MicrosOf(start);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) ours.Step();
    const double us = MicrosOf(start);
    ours_us += us;
    state.SetIterationTime(us * 1e-6);
    benchmark::ClobberMemory();
  }
  const double steps = static_cast<double>(state.iterations()) * kBlock;
  state.counters["step_us"] = ours_us / steps;
  state.counters["bare_step_us"] = bare_us / steps;
  state.counters["x_bare"] = ours_us / bare_us;
  state.counters["km/h"] = ours.truck->SpeedKmh();
  state.counters["bare_km/h"] = bare.Kmh();
}
BENCHMARK(RigStep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
