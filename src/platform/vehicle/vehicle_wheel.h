#pragma once
// VehicleWheel: one wheel of a truck or trailer, on the object that shows it. The object's
// place when the vehicle is built is the wheel centre at full suspension extension; after each
// physics step the object is moved to where the wheel sits, steered and spinning about its x.
// Units: m, N·m, 1/s² (suspension stiffness per kg of chassis, as the ray-cast vehicle counts).
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

class ComponentRegistry;

struct WheelSettings {
  float radius = 0.5f;              // m
  float suspension_rest_length = 0.4f;  // m, from the mount to the wheel centre when unloaded
  float suspension_travel = 0.25f;   // m
  float suspension_stiffness = 30.0f;
  float damping_compression = 3.0f;
  float damping_relaxation = 4.0f;
  float friction_slip = 1.2f;        // tyre grip, about the friction coefficient
  float roll_influence = 0.1f;       // 0: side forces at the road, 1: at the centre of mass
  bool steered = false;
  bool driven = false;
  bool braked = true;
  bool handbrake = false;
};

// What the wheel did in the last physics step.
struct WheelState {
  bool in_contact = false;
  float suspension_length = 0.0f;  // m
  float rotation = 0.0f;          // rad, accumulated spin
  float steer_angle = 0.0f;        // rad, positive to the right
};

class VehicleWheel final : public Component {
 public:
  const WheelSettings& Settings() const { return settings_; }
  WheelSettings& MutableSettings() { return settings_; }
  const WheelState& State() const { return state_; }

 private:
  friend void RegisterVehicleComponents(ComponentRegistry&);
  friend class RaycastWheels;
  WheelSettings settings_;
  WheelState state_;
  bool rest_captured_ = false;
  Vec3 rest_local_{0.0f};     // in the chassis object's frame
  Quat rest_rotation_{1, 0, 0, 0};
};

}  // namespace platform
