#pragma once
// What the trucks and trailers look like: procedural meshes (MeshRenderer parts) in the
// proportions of their catalogue entry, painted from its "look" ({"style", "paint", "trim"}).
// Colliders and wheels stay with the rig builders; these are only what the eye sees.
//   truck styles:   dropside, stakeBed (cab-over with an open bed), cabOver, longHood,
//                   heavyHaul (tractors)
//   trailer styles: flatbed, stake, lowSide
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace rigs {

using platform::Vec3;

// The truck's "Body": cab, chassis, bed or tractor gear, lamps. Throws std::runtime_error
// naming the model when its look is missing or unknown.
nlohmann::json TruckBodyObject(const nlohmann::json& truck);
// Where the truck's indicator lamps glow (side -1 left, +1 right), in its frame.
Vec3 TruckIndicatorPlace(const nlohmann::json& truck, bool front, float side);
// Where the lamps and the driver are on this truck, in its frame; index 0 left, 1 right.
struct TruckPlaces {
  Vec3 headlamp[2];  // lens centres
  Vec3 tail_lamp[2];
  Vec3 driver_eye;
  float cab_top = 0.0f;   // m above the ground
  float cab_back = 0.0f;  // z of the cab's back face
};
TruckPlaces TruckPlacesOf(const nlohmann::json& truck);
// Twin tyres on the rear axles (all but the light truck).
bool TruckHasTwinWheels(const nlohmann::json& truck);
// The trailer's "Body": deck, beams, headboard, landing legs, lamps.
nlohmann::json TrailerBodyObject(const nlohmann::json& trailer);
// What a standing trailer rests on, shown only until it is coupled: tyres where its wheels
// touch the ground and the feet of its landing legs.
nlohmann::json TrailerStandingObject(const nlohmann::json& trailer);

// The meshes of one wheel, children of its VehicleWheel object (x is the axle): a tyre, a
// rim and a cross on the hub that shows the spin; twin wheels add the inner tyre. side is -1
// on the left, +1 on the right.
nlohmann::json WheelMeshes(float radius, bool twin, float side);

// An indicator lamp's glow, on the object the controller switches on and off.
nlohmann::json IndicatorGlow();

}  // namespace rigs
