#include "gameplay/water_particle.h"

#include "gameplay/scene_lookup.h"
#include "platform/engine/scene_object.h"

namespace {

bool IsWater(const platform::ContactEvent& contact) { return contact.other && contact.other->CompareTag("Water"); }

}  // namespace

void WaterParticle::OnTriggerStay(const platform::ContactEvent& contact) {
  // Shown only when hidden, so a splash already running is not started afresh every step.
  if (IsWater(contact) && TireWater && !TireWater->ActiveSelf()) SetShown(TireWater, true);
}

void WaterParticle::OnTriggerExit(const platform::ContactEvent& contact) {
  if (IsWater(contact)) SetShown(TireWater, false);
}
