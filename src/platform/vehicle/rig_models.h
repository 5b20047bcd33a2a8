#pragma once
// Truck and trailer models built from data (content/vehicles/rigs.json): each model becomes a
// scene-file object with its body, colliders, wheels, lights and coupling, ready to place in a
// scene. A truck faces +z with its origin on the ground under its middle; so does a trailer.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace platform {

// The catalogue file, checked: throws std::runtime_error naming the file and the fault.
nlohmann::json LoadRigCatalogue(const std::filesystem::path& file);
// The model of this name in the catalogue's "trucks" or "trailers"; throws when missing.
const nlohmann::json& FindRigModel(const nlohmann::json& catalogue, const std::string& list, const std::string& name);

struct Placement {
  std::string parent_path;  // "" for a root, else the parent's absolute path ("/Trucks")
  Vec3 position{0.0f};
  float yaw_degrees = 0.0f;
};

// Where a truck's coupling sits, in its own frame (trucks that tow only).
Vec3 TruckCouplingLocal(const nlohmann::json& truck);

// The truck: RigidBody, VehicleController, colliders, "Wheels", indicators and, for tractors,
// the child "Coupling" whose backward axis points at where a trailer's coupling point goes.
nlohmann::json BuildTruckObject(const nlohmann::json& truck, const Placement& where);
// The trailer, held still until coupled: RigidBody frozen, a ConfigurableJoint with no body
// yet, its VehicleTrailer disabled and its "Wheels" hidden. Under "AttachPoints" it has one
// coupling point per towing truck ("ForTruck3" ...), a small trigger tagged "Trailer"; only
// the one named by shownPoint (or none) is active.
nlohmann::json BuildTrailerObject(const nlohmann::json& trailer, const nlohmann::json& catalogue,
                                  const Placement& where, const std::string& shown_point);
// The connected anchor that seats this trailer on this truck, in the truck's frame.
Vec3 TractorConnectedAnchor(const nlohmann::json& truck);

}  // namespace platform
