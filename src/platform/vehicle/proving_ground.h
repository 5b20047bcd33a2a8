#pragma once
// The proving ground: a long flat strip, a 10° hill with a plateau, a bump course, a pool of
// water (a trigger tagged "Water"), a zone (a trigger tagged "Parking") across the strip, and
// Truck3 with Trailer1 standing behind it, watched by a chase camera. The scene file
// content/scenes/ProvingGround.json is this, written by tools/make_proving_ground.
#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace platform {

nlohmann::json BuildProvingGround(const nlohmann::json& rig_catalogue);

// Landmarks, for tests and the autopilot: world positions on the ground.
struct ProvingGroundLayout {
  static constexpr float kHillX = 40.0f;        // centre line of the hill lane
  static constexpr float kHillTopY = 10.42f;    // plateau height, m
  static constexpr float kBumpsX = -40.0f;      // bump course lane
  static constexpr float kParkingZ = 120.0f;    // centre of the zone across the strip
  static constexpr float kStripLength = 1700.0f;  // m of flat strip from z = -100
};

}  // namespace platform
