#include "platform/vehicle/proving_ground.h"

#include <cmath>
#include <string>

#include "platform/vehicle/rig_models.h"

namespace platform {

using nlohmann::json;

namespace {

json V(float x, float y, float z) { return json::array({x, y, z}); }

json Static(const std::string& name, json position, json rotation, json collider, const std::string& tag = "Untagged") {
  return json{{"name", name},         {"tag", tag},
              {"position", position}, {"rotation", rotation},
              {"components", json::array({collider})}};
}

json Box(json size, bool trigger = false) { return json{{"type", "BoxCollider"}, {"size", size}, {"isTrigger", trigger}}; }

}  // namespace

json BuildProvingGround(const json& catalogue) {
  json objects = json::array();
  objects.push_back(Static("Ground", V(0, -0.5f, 750), V(0, 0, 0), Box(V(300, 1, 1800))));

  // The hill: up 60 m at 10°, a 30 m plateau, down again.
  json hill{{"name", "Hill"}, {"children", json::array()}};
  const float pitch = 10.0f, ramp = 60.0f, rad = pitch * 3.14159265f / 180.0f;
  const float rise = ramp * std::sin(rad), run = ramp * std::cos(rad);
  const float x = ProvingGroundLayout::kHillX;
  const float midY = 0.5f * rise - 0.5f * std::cos(rad), offZ = 0.5f * std::sin(rad);
  hill["children"].push_back(Static("Up", V(x, midY, 0.5f * run + offZ), V(-pitch, 0, 0), Box(V(12, 1, ramp))));
  hill["children"].push_back(Static("Plateau", V(x, rise - 0.5f, run + 15.0f), V(0, 0, 0), Box(V(12, 1, 30))));
  hill["children"].push_back(
      Static("Down", V(x, midY, run + 30.0f + 0.5f * run - offZ), V(pitch, 0, 0), Box(V(12, 1, ramp))));
  objects.push_back(hill);

  // Bumps: half-buried logs across the lane.
  json bumps{{"name", "BumpCourse"}, {"children", json::array()}};
  for (int i = 0; i < 15; ++i)
    bumps["children"].push_back(Static("Bump" + std::to_string(i + 1), V(ProvingGroundLayout::kBumpsX, 0, 20.0f + 6.0f * i),
                                       V(0, 0, 0),
                                       json{{"type", "CylinderCollider"}, {"radius", 0.3f}, {"height", 10.0f}, {"direction", "X"}}));
  objects.push_back(bumps);

  // Rolling ground: a height field that meets the flat ground at its edges.
  json heights = json::array();
  const int n = 33;
  for (int zi = 0; zi < n; ++zi)
    for (int xi = 0; xi < n; ++xi) {
      const float u = static_cast<float>(xi) / (n - 1), v = static_cast<float>(zi) / (n - 1);
      const float edge = std::sin(3.14159265f * u) * std::sin(3.14159265f * v);
      heights.push_back(std::round(edge * edge * (0.6f + 0.4f * std::sin(12.0f * u) * std::cos(9.0f * v)) * 1000.0f) / 1000.0f);
    }
  objects.push_back(json{{"name", "RollingGround"},
                         {"position", V(70, 0, 0)},
                         {"components", json::array({json{{"type", "TerrainCollider"},
                                                          {"samplesX", n},
                                                          {"samplesZ", n},
                                                          {"size", V(64, 2.5f, 64)},
                                                          {"heights", heights}}})}});

  objects.push_back(Static("Water", V(ProvingGroundLayout::kBumpsX, 0.5f, 160), V(0, 0, 0), Box(V(14, 2, 20), true), "Water"));
  objects.push_back(
      Static("ParkingZone", V(0, 1, ProvingGroundLayout::kParkingZ), V(0, 0, 0), Box(V(8, 2, 20), true), "Parking"));

  // Truck3 at the start of the strip, Trailer1 standing 6 m behind its coupling.
  const json& truck = FindRigModel(catalogue, "trucks", "Truck3");
  const json& trailer = FindRigModel(catalogue, "trailers", "Trailer1");
  objects.push_back(BuildTruckObject(truck, Placement{"", Vec3(0.0f), 0.0f}));
  const float trailerZ = TruckCouplingLocal(truck).z - 6.0f - trailer.at("kingpin").get<float>();
  objects.push_back(BuildTrailerObject(trailer, catalogue, Placement{"", Vec3(0.0f, 0.0f, trailerZ), 0.0f}, "ForTruck3"));

  objects.push_back(json{{"name", "ChaseCamera"},
                         {"position", V(0, 5, -14)},
                         {"components", json::array({json{{"type", "ChaseCamera"},
                                                          {"target", "/Truck3"},
                                                          {"distance", 16.0f},
                                                          {"height", 5.5f}}})}});
  return json{{"objects", objects}};
}

}  // namespace platform
