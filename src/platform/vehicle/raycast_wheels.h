#pragma once
// RaycastWheels: a Bullet ray-cast vehicle on one chassis body, shared by the truck and the
// trailer. Its rays see solid colliders only: a trigger under a wheel (a parking zone, water)
// must not lift it off the road.
#include <memory>
#include <vector>

#include "platform/engine/ref.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
class VehicleWheel;

class RaycastWheels {
 public:
  RaycastWheels();
  ~RaycastWheels();
  RaycastWheels(const RaycastWheels&) = delete;
  RaycastWheels& operator=(const RaycastWheels&) = delete;

  // Builds the vehicle once the chassis is in the world; false until then.
  bool Ensure(PhysicsWorld& world, RigidBody& chassis, const std::vector<Ref<VehicleWheel>>& wheels);
  void Release();
  bool Built() const;

  int WheelCount() const;
  void SetSteering(int wheel, float radians);
  void SetEngineForce(int wheel, float newtons);
  // Brake as a force at the tyre (N); applied as the step's impulse limit.
  void SetBrakeForce(int wheel, float newtons, float step_seconds);
  // Signed speed along the chassis' forward axis.
  float ForwardSpeed() const;  // m/s
  // Moves the wheel objects to the wheels and fills their states.
  void UpdateWheels(const std::vector<Ref<VehicleWheel>>& wheels);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
