/*
 * Assembles a driving test scene as one JSON value with an "objects" list, out of small helpers
 * that each return a fragment. Static makes an object with a collider and nothing to see, Shown
 * makes one with a renderer and nothing solid, and Show adds a renderer to an object already made.
 * Each object is completed, children included, before it is pushed, because the push stores a
 * copy. Child positions are relative to the parent, so many offsets are a world position minus the
 * parent's. The truck and trailer come from the catalogue through the rig builders, and the hitch
 * and camera refer to other objects by path.
 */
#include "platform/vehicle/proving_ground.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/vehicle/rig_models.h"

namespace platform {

using nlohmann::json;

namespace {

json V(float x, float y, float z) { return json::array({x, y, z}); }
json V2(float x, float y) { return json::array({x, y}); }
json Rgba(float r, float g, float b, float a = 1.0f) { return json::array({r, g, b, a}); }

// The collider is wrapped in json::array so that "components" is a list even with one entry; Show
// relies on that to append a renderer.
json Static(const std::string& name, json position, json rotation, json collider, const std::string& tag = "Untagged") {
  return json{{"name", name},         {"tag", tag},
              {"position", position}, {"rotation", rotation},
              {"components", json::array({collider})}};
}

// The size is the full edge length, not half: the 1 m thick ground box sits at y -0.5 to put its
// top at 0.
json Box(json size, bool trigger = false) { return json{{"type", "BoxCollider"}, {"size", size}, {"isTrigger", trigger}}; }

// A mesh to look at; material holds extra MeshRenderer fields.
json Mesh(const char* kind, json size, json color, json material = json::object()) {
  // Extra fields are written last, so a material key named like one of the basic fields replaces
  // it.
  json renderer{{"type", "MeshRenderer"}, {"mesh", kind}, {"size", size}, {"color", color}};
  for (auto& [key, value] : material.items()) renderer[key] = value;
  return renderer;
}

json Shown(const std::string& name, json position, json renderer, json rotation = V(0, 0, 0)) {
  return json{{"name", name}, {"position", position}, {"rotation", rotation}, {"components", json::array({renderer})}};
}

void Show(json& object, json renderer) { object["components"].push_back(std::move(renderer)); }

const json kWhite = Rgba(1, 1, 1);
const json kPaint = Rgba(0.95f, 0.85f, 0.2f);

}  // namespace

// The catalogue must hold the truck "Truck3" and the trailer "Trailer1", each with the fields the
// rig helpers read.
json BuildProvingGround(const json& catalogue) {
  json objects = json::array();

  // The fog is complete at 700 m, inside the camera's 800 m far plane set at the end, so distant
  // ground fades out before it is clipped.
  objects.push_back(json{{"name", "Sky"},
                         {"components", json::array({json{{"type", "RenderSettings"},
                                                          {"sky", "Cube"},
                                                          {"skyCube", "Clouds"},
                                                          {"fogStart", 250.0f},
                                                          {"fogEnd", 700.0f}}})}});
  objects.push_back(json{{"name", "Sun"},
                         {"rotation", V(50, -35, 0)},
                         {"components", json::array({json{{"type", "DirectionalLight"},
                                                          {"intensity", 1.1f},
                                                          {"shadows", "Soft"},
                                                          {"shadowDistance", 90.0f}}})}});

  // Grass all round and an asphalt strip down the middle, both on the one ground box.
  json ground = Static("Ground", V(0, -0.5f, 750), V(0, 0, 0), Box(V(300, 1, 1800)));
  // Positions here are relative to the ground box, centred at y -0.5 and z 750. The grass at 0.5
  // lies at world height 0 and the strip 2 cm above it, so that the two planes do not coincide and
  // flicker. Taking off 750 makes the strip begin at world z -100 whatever its length.
  ground["children"] = json::array(
      {Shown("Grass", V(0, 0.5f, 0), Mesh("Plane", V(300, 1, 1800), kWhite, {{"texture", "grass"}, {"tiling", V2(30, 180)}})),
       Shown("Strip", V(0, 0.52f, -100.0f + 0.5f * ProvingGroundLayout::kStripLength - 750.0f),
             Mesh("Plane", V(12, 1, ProvingGroundLayout::kStripLength), kWhite,
                  {{"texture", "road"}, {"tiling", V2(1, ProvingGroundLayout::kStripLength / 8.0f)}}))});
  objects.push_back(ground);

  // Posts every 25 m beside the strip, so speed shows.
  json posts{{"name", "Posts"}, {"children", json::array()}};
  // Forty rows run from z -75 to 900, one post on each side, 1.5 m outside the 12 m wide strip.
  // They have no collider, so a truck passes through them.
  for (int i = 0; i < 40; ++i)
    for (int side = -1; side <= 1; side += 2)
      posts["children"].push_back(Shown("Post" + std::to_string(i + 1) + (side < 0 ? "Left" : "Right"),
                                        V(side * 7.5f, 0.6f, -75.0f + 25.0f * i),
                                        Mesh("Box", V(0.2f, 1.2f, 0.2f), kWhite, {{"texture", "stripes"}})));
  objects.push_back(posts);

  // The hill: up 60 m at 10°, a 30 m plateau, down again.
  json hill{{"name", "Hill"}, {"children", json::array()}};
  const float pitch = 10.0f, ramp = 60.0f, rad = pitch * 3.14159265f / 180.0f;
  // With 60 m at 10° the rise is about 10.42 m and the run about 59.09 m. Everything after this is
  // derived from them, so the slabs still meet if the pitch or ramp length changes.
  const float rise = ramp * std::sin(rad), run = ramp * std::cos(rad);
  const float x = ProvingGroundLayout::kHillX;
  // Box positions are centres, but it is the top faces that must meet the ground and the plateau.
  // Each ramp's centre is therefore moved half its 1 m thickness along the slope's normal: down by
  // 0.5 cos, about 0.49 m, and sideways by 0.5 sin, about 0.09 m. The sideways part is added for
  // the way up and subtracted for the way down, as the normals lean opposite ways.
  const float mid_y = 0.5f * rise - 0.5f * std::cos(rad), off_z = 0.5f * std::sin(rad);
  const json concrete{{"texture", "concrete"}, {"tiling", V2(2, 10)}};
  hill["children"].push_back(Static("Up", V(x, mid_y, 0.5f * run + off_z), V(-pitch, 0, 0), Box(V(12, 1, ramp))));
  hill["children"].push_back(Static("Plateau", V(x, rise - 0.5f, run + 15.0f), V(0, 0, 0), Box(V(12, 1, 30))));
  hill["children"].push_back(
      Static("Down", V(x, mid_y, run + 30.0f + 0.5f * run - off_z), V(pitch, 0, 0), Box(V(12, 1, ramp))));
  // The indices follow the order of the three pushes above: up, plateau, down. The tilings 2 by 10
  // and 2 by 5 both give one repeat per 6 m, so the concrete keeps its scale across the joints.
  Show(hill["children"][0], Mesh("Box", V(12, 1, ramp), kWhite, concrete));
  Show(hill["children"][1], Mesh("Box", V(12, 1, 30), kWhite, {{"texture", "concrete"}, {"tiling", V2(2, 5)}}));
  Show(hill["children"][2], Mesh("Box", V(12, 1, ramp), kWhite, concrete));
  // Piers under the deck, every 10 m along it, solid like the hill.
  const float length = 2.0f * run + 30.0f;
  for (int i = 1; 10.0f * i < length; ++i) {
    const float z = 10.0f * static_cast<float>(i);
    // Height of the deck's underside at z: the lower of the plateau and the nearer ramp, less the
    // slab's vertical thickness, which on a slope is 1 / cos. At z 10 that is 1.76 - 1.02, about
    // 0.75 m.
    const float top = std::min(rise, std::min(z, length - z) * std::tan(rad)) - 1.0f / std::cos(rad);
    // Skips places where the deck is too low for a pier. The last step, z 140, leaves only about
    // 0.43 m, so the pairs stand from z 10 to 130.
    if (top < 0.6f) continue;
    for (int side = -1; side <= 1; side += 2) {
      json pier = Static("Pier" + std::to_string(i) + (side < 0 ? "Left" : "Right"), V(x + side * 4.5f, 0.5f * top, z), V(0, 0, 0),
                         Box(V(1.0f, top, 1.0f)));
      Show(pier, Mesh("Box", V(1.0f, top, 1.0f), Rgba(0.7f, 0.7f, 0.68f), {{"texture", "concrete"}}));
      hill["children"].push_back(pier);
    }
  }
  objects.push_back(hill);

  // Bumps: half-buried logs across the lane.
  json bumps{{"name", "BumpCourse"}, {"children", json::array()}};
  for (int i = 0; i < 15; ++i) {
    // The centre lies at ground level, so a 0.3 m radius leaves a bump 0.3 m high. The fifteen
    // logs run from z 20 to 104.
    json bump = Static("Bump" + std::to_string(i + 1), V(ProvingGroundLayout::kBumpsX, 0, 20.0f + 6.0f * i), V(0, 0, 0),
                       json{{"type", "CylinderCollider"}, {"radius", 0.3f}, {"height", 10.0f}, {"direction", "X"}});
    // The collider lies along X by its direction field; the mesh has no such field and is turned
    // 90° about Z to match. Its size is the diameter, twice the collider's radius.
    bump["children"] = json::array({Shown("Log", V(0, 0, 0),
                                          Mesh("Cylinder", V(0.6f, 10, 0.6f), Rgba(0.75f, 0.55f, 0.35f), {{"texture", "wood"}}),
                                          V(0, 0, 90))});
    bumps["children"].push_back(bump);
  }
  objects.push_back(bumps);

  // Rolling ground: a height field that meets the flat ground at its edges.
  json heights = json::array();
  const int n = 33;
  for (int zi = 0; zi < n; ++zi)
    for (int xi = 0; xi < n; ++xi) {
      // The 33 samples span 32 cells, so u and v reach exactly 1 on the last row and column and
      // the 64 m field has a sample every 2 m.
      const float u = static_cast<float>(xi) / (n - 1), v = static_cast<float>(zi) / (n - 1);
      // Zero on all four borders and 1 in the middle. Squaring it also flattens the slope at the
      // border, so the field joins the ground without a crease.
      const float edge = std::sin(3.14159265f * u) * std::sin(3.14159265f * v);
      // The wave factor stays within 0.2 to 1, which keeps every sample in 0..1; the middle one
      // comes to 0.624. Samples are stored row by row, x running fastest, rounded to three
      // decimals.
      heights.push_back(std::round(edge * edge * (0.6f + 0.4f * std::sin(12.0f * u) * std::cos(9.0f * v)) * 1000.0f) / 1000.0f);
    }
  // The collider and the drawn terrain take the same samples and size, so wheels roll on the
  // surface that is seen. Change both together.
  objects.push_back(json{{"name", "RollingGround"},
                         {"position", V(70, 0, 0)},
                         {"components", json::array({json{{"type", "TerrainCollider"},
                                                          {"samplesX", n},
                                                          {"samplesZ", n},
                                                          {"size", V(64, 2.5f, 64)},
                                                          {"heights", heights}},
                                                     json{{"type", "Terrain"},
                                                          {"size", V(64, 2.5f, 64)},
                                                          {"resolution", n},
                                                          {"heights", heights},
                                                          {"layers", json::array({json{{"texture", "grass"}, {"tileSize", 8.0f}},
                                                                                  json{{"texture", "dirt"},
                                                                                       {"tileSize", 6.0f},
                                                                                       {"fromHeight", 0.45f}}})}}})}});

  // Water: a trigger over the ground and the blue surface the eye sees, in a low kerb.
  json water = Static("Water", V(ProvingGroundLayout::kBumpsX, 0.5f, 160), V(0, 0, 0), Box(V(14, 2, 20), true), "Water");
  const json kerb = Rgba(0.6f, 0.6f, 0.58f);
  // The trigger's centre is at y 0.5, so -0.44 puts the surface at 0.06 m, below the kerb's top at
  // 0.13 m. The side kerbs are 20.6 m long to cover the ends of the 0.3 m wide near and far ones.
  // None of these children is solid.
  water["children"] = json::array(
      {Shown("Surface", V(0, -0.44f, 0),
             Mesh("Plane", V(14, 1, 20), Rgba(0.25f, 0.5f, 0.85f), {{"texture", "water"}, {"tiling", V2(3, 4)}, {"specular", 0.8f}})),
       Shown("KerbLeft", V(-7.15f, -0.44f, 0), Mesh("Box", V(0.3f, 0.14f, 20.6f), kerb)),
       Shown("KerbRight", V(7.15f, -0.44f, 0), Mesh("Box", V(0.3f, 0.14f, 20.6f), kerb)),
       Shown("KerbNear", V(0, -0.44f, -10.15f), Mesh("Box", V(14, 0.14f, 0.3f), kerb)),
       Shown("KerbFar", V(0, -0.44f, 10.15f), Mesh("Box", V(14, 0.14f, 0.3f), kerb))});
  objects.push_back(water);

  // The zone: painted bay lines and a faint green glow where the trigger is.
  json zone = Static("ParkingZone", V(0, 1, ProvingGroundLayout::kParkingZ), V(0, 0, 0), Box(V(8, 2, 20), true), "Parking");
  const json line_material{{"castShadows", false}};
  // The outer edges of the lines coincide with the trigger's: 3.9 plus half of 0.2 is the 4 m half
  // width. At -0.985 their tops reach 0.025 m, just above the asphalt at 0.02 m.
  zone["children"] = json::array(
      {Shown("Glow", V(0, 0, 0),
             Mesh("Box", V(8, 2, 20), Rgba(0.3f, 0.95f, 0.4f, 0.22f),
                  {{"emission", Rgba(0.05f, 0.3f, 0.08f)}, {"castShadows", false}, {"receiveShadows", false}})),
       Shown("LineLeft", V(-3.9f, -0.985f, 0), Mesh("Box", V(0.2f, 0.02f, 20), kPaint, line_material)),
       Shown("LineRight", V(3.9f, -0.985f, 0), Mesh("Box", V(0.2f, 0.02f, 20), kPaint, line_material)),
       Shown("LineNear", V(0, -0.985f, -9.9f), Mesh("Box", V(8, 0.02f, 0.2f), kPaint, line_material)),
       Shown("LineFar", V(0, -0.985f, 9.9f), Mesh("Box", V(8, 0.02f, 0.2f), kPaint, line_material))});
  objects.push_back(zone);

  // Truck3 at the start of the strip, Trailer1 standing 6 m behind its coupling.
  const json& truck = FindRigModel(catalogue, "trucks", "Truck3");
  const json& trailer = FindRigModel(catalogue, "trailers", "Trailer1");
  // Ready to drive by hand: the engine runs, and backing onto the trailer couples it.
  json rig = BuildTruckObject(truck, Placement{"", Vec3(0.0f), 0.0f});
  for (auto& component : rig["components"])
    if (component["type"] == "VehicleController") component["engineOnAtStart"] = true;
  // The anchor is computed from the same truck model as the rig, so the two stay matched. The
  // camera is named by its path and must be renamed here if that object is.
  for (auto& child : rig["children"])
    if (child["name"] == "Coupling")
      child["components"].push_back(json{{"type", "TrailerHitch"},
                                         {"connectedAnchor", V(TractorConnectedAnchor(truck).x, TractorConnectedAnchor(truck).y,
                                                               TractorConnectedAnchor(truck).z)},
                                         {"camera", "/ChaseCamera"},
                                         {"coupledDistance", 24.0f},
                                         {"coupledHeight", 7.5f}});
  objects.push_back(rig);
  // Solves for the trailer's origin so that origin plus kingpin lies 6 m behind the coupling. With
  // a coupling at -2 and a kingpin at 5 the origin is -13, and the kingpin stands at -8. A trailer
  // without a kingpin entry makes at() throw.
  const float trailer_z = TruckCouplingLocal(truck).z - 6.0f - trailer.at("kingpin").get<float>();
  objects.push_back(BuildTrailerObject(trailer, catalogue, Placement{"", Vec3(0.0f, 0.0f, trailer_z), 0.0f}, "ForTruck3"));

  // The position holds only until the ChaseCamera first places itself, which it does without
  // easing. Its target path has to match the truck's object name.
  objects.push_back(json{{"name", "ChaseCamera"},
                         {"position", V(0, 5, -14)},
                         {"components", json::array({json{{"type", "ChaseCamera"},
                                                          {"target", "/Truck3"},
                                                          {"distance", 16.0f},
                                                          {"height", 5.5f}},
                                                     json{{"type", "Camera"}, {"fieldOfView", 55.0f}, {"farClipPlane", 800.0f}},
                                                     json{{"type", "AudioListener"}}})}});
  return json{{"objects", objects}};
}

}  // namespace platform
