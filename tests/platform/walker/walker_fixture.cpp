/*
 * Sets up a physics world with simple static shapes and one walker for tests to drive. Time moves
 * on only through the harness, either by physics steps or by seconds. Walker must be called before
 * Walk, which uses the stored pointer to the latest walker.
 */
#include "walker_fixture.h"

#include <cmath>

#include "platform/engine/scene_object.h"

namespace walker_test {

using namespace platform;

WalkerWorld::WalkerWorld() {
  InstallWalkers(GetEngine());
  physics = GetEngine().GetSystem<PhysicsWorld>();
}

void WalkerWorld::Steps(int count) {
  const auto target = physics->StepCount() + static_cast<std::uint64_t>(count);
  // Frames and physics steps run at different rates, so the step counter decides when to stop. The
  // guard ends the loop when no steps happen, as with time stopped: one step is given at most 12
  // frames.
  for (int guard = 0; physics->StepCount() < target && guard < count * 4 + 8; ++guard) harness.Frames(1);
}

FirstPersonWalker& WalkerWorld::Walker(Vec3 feet, float yaw_degrees) {
  auto& o = GetEngine().CreateObject("Walker");
  o.SetWorldPosition(feet);
  o.SetWorldRotation(EulerDegrees(Vec3(0.0f, yaw_degrees, 0.0f)));
  auto& body = o.AddComponent<RigidBody>();
  body.SetKinematic(true);
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.SetSize(0.3f, 1.8f);
  // Half of the 1.8 height puts the capsule's bottom at the object's origin, so the object's
  // position is the feet.
  capsule.SetCenter(Vec3(0.0f, 0.9f, 0.0f));
  auto& head = GetEngine().CreateObject("Head", &o);
  head.SetLocalPosition(Vec3(0.0f, 1.6f, 0.0f));
  walker = &o.AddComponent<FirstPersonWalker>();
  walker->SetHead(&head);
  return *walker;
}

void WalkerWorld::Walk(Vec3 direction, double seconds) {
  walker->SetMoveOverride(direction);
  harness.Seconds(seconds);
  walker->ClearMoveOverride();
}

SceneObject& WalkerWorld::StaticBox(const std::string& name, Vec3 centre, Vec3 size, Vec3 euler) {
  auto& o = GetEngine().CreateObject(name);
  o.SetWorldPosition(centre);
  o.SetWorldRotation(EulerDegrees(euler));
  o.AddComponent<BoxCollider>().SetSize(size);
  return o;
}

SceneObject& WalkerWorld::Floor() { return StaticBox("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f)); }

SceneObject& WalkerWorld::Ramp(float degrees, float length) {
  // A thin slab turned about X: its top face passes through the origin.
  const float a = glm::radians(degrees);
  const float thickness = 1.0f;
  const Vec3 up(0.0f, std::cos(a), -std::sin(a));      // the slab's top normal
  const Vec3 along(0.0f, std::sin(a), std::cos(a));    // up the slope
  // Half the length up the slope and half the thickness below the surface puts the top face's
  // lower edge at the origin. At 30 degrees and length 40 the centre is about (0, 9.57, 17.57).
  const Vec3 centre = along * (length * 0.5f) - up * (thickness * 0.5f);
  return StaticBox("Ramp", centre, Vec3(10.0f, thickness, length), Vec3(-degrees, 0.0f, 0.0f));
}

// Holds only over the slab, for z from 0 to length times the cosine of the angle. At 30 degrees, z
// = 5 gives about 2.89.
float WalkerWorld::RampHeight(float degrees, float z) { return z * std::tan(glm::radians(degrees)); }

}  // namespace walker_test
