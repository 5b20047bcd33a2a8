#pragma once
// GearControl: what the driving HUD's gear lever asks of the player's vehicle. The vehicle
// controller component implements it beside Component; the lever finds the one that is the
// active player vehicle, so no scene field ties the HUD to a truck.
#include "platform/engine/engine.h"

namespace platform {

class GearControl {
 public:
  // Gear numbers as the gearbox counts them: -1 reverse, 1 and up forward.
  static constexpr int kReverseGear = -1;
  static constexpr int kFirstGear = 1;

  virtual ~GearControl() = default;

  // Whether this is the vehicle the player drives now, in an active object.
  virtual bool IsActivePlayerVehicle() const = 0;
  // The semi-automatic gearbox shifts forward gears by itself once in drive.
  virtual void SetSemiAutomaticGear(bool on) = 0;
  // Begins a shift to kReverseGear or a forward gear (kFirstGear upwards).
  virtual void StartGearChange(int gear) = 0;
  // In neutral the engine turns no wheels.
  virtual void SetNeutral(bool neutral) = 0;
};

// The active player vehicle's gears among the loaded objects, or nullptr.
inline GearControl* FindPlayerGearControl(const Engine& engine) {
  for (GearControl* gears : engine.FindObjectsOfType<GearControl>())
    if (gears->IsActivePlayerVehicle()) return gears;
  return nullptr;
}

}  // namespace platform
