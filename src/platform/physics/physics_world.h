#pragma once
// PhysicsWorld: the rigid-body world of the engine, on Bullet.
//
// Bodies, colliders and joints register themselves while enabled. Each physics step the world
// first brings Bullet up to date with the scene (new or changed shapes, objects moved by hand),
// steps Bullet once by the fixed step, writes dynamic bodies' poses back to their objects and
// then reports contacts: collision begin and trigger enter / stay / exit, to the components of
// both objects. Events are gathered during the step and sent after it, so handlers may change
// the scene freely. With a time scale of 0 the engine runs no steps, so nothing moves and
// nothing is reported.
//
// A trigger pair is one trigger collider and one other body (or static collider): a body of
// several colliders in a trigger gets one enter, one stay per step and one exit. The step that
// begins an overlap sends enter and then stay; the first step without it sends exit.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace platform {

class Engine;
class Collider;
class ConfigurableJoint;
namespace physics_internal {
struct WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void PhysicsStep(Engine& engine, float step_seconds) override;
  void BeforePhysicsSteps(Engine& engine) override;
  void AfterPhysicsSteps(Engine& engine, float step_fraction) override;

  // The closest collider along the ray within max_distance (m); direction need not be unit.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                                    const RaycastQuery& query = {});

  Vec3 Gravity() const;
  void SetGravity(const Vec3& metres_per_second_squared);
  // Physics steps taken so far.
  std::uint64_t StepCount() const;
  // Colliders in the world now: those of enabled components on active objects.
  std::size_t ColliderCount() const;

  // For platform kinds built on the same Bullet world (vehicles); see internal/bullet_world.h.
  physics_internal::WorldImpl& Internal() { return *impl_; }
  Engine& GetEngine() const { return engine_; }

 private:
  friend class Collider;
  friend class RigidBody;
  friend class ConfigurableJoint;

  Engine& engine_;
  std::unique_ptr<physics_internal::WorldImpl> impl_;
};

// The engine's physics world; creates and installs it on first use.
PhysicsWorld& InstallPhysics(Engine& engine);
// The installed world; throws std::logic_error naming who asked when there is none.
PhysicsWorld& RequirePhysics(Engine& engine, const char* who);

// Registers RigidBody, the colliders and ConfigurableJoint with their scene-file names.
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
