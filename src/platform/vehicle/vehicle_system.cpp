#include "platform/vehicle/vehicle_system.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

namespace platform {

VehicleSystem& InstallVehicles(Engine& engine) {
  InstallPhysics(engine);
  if (auto* system = engine.GetSystem<VehicleSystem>()) return *system;
  return engine.AddSystem(std::make_unique<VehicleSystem>());
}

}  // namespace platform
