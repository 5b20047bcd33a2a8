/*
 * Builds small physics scenes for the tests and advances them by physics steps instead of frames.
 * The fixture installs physics on the harness's engine and keeps a pointer to the world, whose
 * step counter drives Steps. ContactLog reads the same counter when a report arrives, so tests can
 * compare the steps of different reports.
 */
#include "physics_fixture.h"

#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace physics_test {

int ContactLog::Count(const std::string& kind) const {
  int n = 0;
  for (auto& e : entries) n += e.kind == kind;
  return n;
}

std::vector<std::uint64_t> ContactLog::Steps(const std::string& kind) const {
  std::vector<std::uint64_t> out;
  for (auto& e : entries)
    if (e.kind == kind) out.push_back(e.step);
  return out;
}

void ContactLog::Add(const std::string& kind, const platform::ContactEvent& e) {
  auto* world = GetEngine().GetSystem<platform::PhysicsWorld>();
  // A report without another object is stored with an empty name, and one without a physics world
  // with step 0.
  entries.push_back({kind, e.other ? e.other->Name() : "", world ? world->StepCount() : 0});
}

PhysicsFixture::PhysicsFixture() { physics = &platform::InstallPhysics(engine()); }

void PhysicsFixture::Steps(int count) {
  const auto target = physics->StepCount() + static_cast<std::uint64_t>(count);
  // One frame need not yield one step, so the loop watches the counter. The guard ends it when
  // steps stop coming: Steps(5) gives up after 28 frames and returns short of its target without
  // reporting a failure.
  for (int guard = 0; physics->StepCount() < target && guard < count * 4 + 8; ++guard) harness.Frames(1);
}

platform::SceneObject& PhysicsFixture::Object(const std::string& name, Vec3 position, platform::SceneObject* parent) {
  auto& o = engine().CreateObject(name, parent);
  o.SetWorldPosition(position);
  return o;
}

platform::BoxCollider& PhysicsFixture::Box(platform::SceneObject& o, Vec3 size, bool trigger) {
  auto& box = o.AddComponent<platform::BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(trigger);
  return box;
}

platform::RigidBody& PhysicsFixture::Body(platform::SceneObject& o, float mass, bool gravity) {
  auto& body = o.AddComponent<platform::RigidBody>();
  body.SetMass(mass);
  body.SetUseGravity(gravity);
  return body;
}

platform::SceneObject& PhysicsFixture::Floor() {
  auto& floor = Object("Floor", Vec3(0.0f, -0.5f, 0.0f));
  Box(floor, Vec3(200.0f, 1.0f, 200.0f));
  return floor;
}

}  // namespace physics_test
