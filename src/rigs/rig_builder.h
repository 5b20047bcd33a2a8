#pragma once
// Trucks and trailers built from their catalogue entry (content/vehicles/rigs.json) as
// prefab entries in the scene-file format. The object trees are in docs/rigs.md. A rig faces
// +z with its origin on the ground under its middle; its own paths start at its root
// ("/Truck3/Wheels/Axle1Left"), so a scene may instance it under any name.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace rigs {

using platform::Vec3;

// The names and tags the game gives its rigs; the builder writes none of its own.
struct RigNames {
  std::string truck_tag;     // the driven truck's root
  std::string point_tag;     // every coupling point of a trailer
  std::string point_prefix;  // + truck name: the coupling point for that truck
};

enum class RigVariant {
  Driven,   // bodies, colliders, wheels, lamps, cameras, audio
  Display,  // the same looks, nothing that moves or sounds
};

// The catalogue file, checked: throws std::runtime_error naming the file and the fault.
nlohmann::json LoadRigCatalogue(const std::filesystem::path& file);
// The model of this name in the catalogue's "trucks" or "trailers"; throws when missing.
const nlohmann::json& FindRigModel(const nlohmann::json& catalogue, const std::string& list, const std::string& name);

// Where a truck's coupling sits, in its own frame (trucks that tow only).
Vec3 TruckCouplingLocal(const nlohmann::json& truck);
// The connected anchor that seats a trailer on this truck, in the truck's frame.
Vec3 TractorConnectedAnchor(const nlohmann::json& catalogue, const nlohmann::json& truck);
// How the driven truck's body sits on its springs when it stands still: its origin sunk by sag
// (m) and the body pitched nose down by pitch (degrees) about it.
struct RestPose {
  float sag = 0.0f;
  float pitch = 0.0f;
};
RestPose TruckRestPose(const nlohmann::json& truck);

nlohmann::json BuildTruck(const nlohmann::json& truck, const RigNames& names, RigVariant variant);
// The catalogue gives the trucks that tow, for the trailer's coupling points.
nlohmann::json BuildTrailer(const nlohmann::json& trailer, const nlohmann::json& catalogue, const RigNames& names,
                            RigVariant variant);

// The prefab "rigs/<Name>" or "rigs/<Name>/display"; nothing for names outside "rigs/".
// Throws std::runtime_error for a "rigs/" name the catalogue does not hold.
std::optional<nlohmann::json> BuildRigPrefab(const nlohmann::json& catalogue, const RigNames& names,
                                             const std::string& prefab_name);

}  // namespace rigs
