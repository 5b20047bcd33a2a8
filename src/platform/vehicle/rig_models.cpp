/*
 * Turns truck and trailer models from a JSON catalogue into scene objects, also plain JSON. The
 * catalogue is loaded and its outline checked, a model is looked up by name, and a build function
 * assembles its body, colliders, wheels and child groups. Components refer to child objects by
 * absolute path, so the names given to children and the paths written into the components have to
 * agree. Truck and trailer meet through shared numbers: the coupling pair in the truck's data, the
 * trailer's kingpin, and one joint height used on both sides.
 */
#include "platform/vehicle/rig_models.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <tuple>
#include <stdexcept>

#include "platform/vehicle/rig_looks.h"

namespace platform {

using nlohmann::json;

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Used twice for a truck: as the engine's limiter and in the final drive, so changing it keeps the
// top speed and alters the gearing.
constexpr float kMaxRpm = 2400.0f;
// Both the trailer's joint anchor and TractorConnectedAnchor take this height. With equal heights
// on the two sides, the joined rig has both origins on the same ground line.
constexpr float kJointHeight = 1.4f;  // m: the kingpin's anchor above the trailer's ground line

json V(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// A root has an empty parent path, which gives "/Truck3"; under "/Trucks" the result is
// "/Trucks/Truck3".
std::string Join(const Placement& p, const std::string& name) { return p.parent_path + "/" + name; }

json Obj(const std::string& name, Vec3 position, json components = json::array(), json children = json::array()) {
  return json{{"name", name}, {"position", V(position)}, {"components", std::move(components)},
              {"children", std::move(children)}};
}

// Size is the full extent, not half of it, and center is in the frame of the object that carries
// the collider.
json Box(Vec3 size, Vec3 center = Vec3(0.0f), bool trigger = false) {
  return json{{"type", "BoxCollider"}, {"size", V(size)}, {"center", V(center)}, {"isTrigger", trigger}};
}

// The model's name goes in front of the message, so a bad entry can be found in a long catalogue.
// A key that is missing and one of the wrong type fail alike.
float Num(const json& model, const char* key, const std::string& name) {
  auto it = model.find(key);
  if (it == model.end() || !it->is_number()) throw std::runtime_error(name + ": \"" + key + "\" must be a number");
  return it->get<float>();
}

// Trucks and trailers share these spring and grip values; what differs is passed in. The sign of x
// picks the side the meshes face, with -1 for left, and x = 0 counts as right.
json Wheel(const std::string& name, Vec3 at, float radius, bool steered, bool driven, bool handbrake, bool twin) {
  json settings{{"radius", radius},        {"suspensionRestLength", 0.35f}, {"suspensionTravel", 0.25f},
                {"suspensionStiffness", 14.0f}, {"dampingCompression", 2.6f}, {"dampingRelaxation", 3.2f},
                {"frictionSlip", 1.3f},     {"rollInfluence", 0.05f},        {"steered", steered},
                {"driven", driven},         {"braked", true},                {"handbrake", handbrake}};
  return Obj(name, at, json::array({json{{"type", "VehicleWheel"}, {"settings", settings}}}),
             WheelMeshes(radius, twin, at.x < 0.0f ? -1.0f : 1.0f));
}

}  // namespace

// Checks the two lists and the names in them, no more. A missing number or axle list shows up
// later, when that model is built.
json LoadRigCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  json catalogue;
  try {
    catalogue = json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  for (const char* list : {"trucks", "trailers"}) {
    // A root that is not an object ends here too, because contains() is then false. Testing
    // contains() first also keeps operator[] from adding a null entry.
    if (!catalogue.contains(list) || !catalogue[list].is_array())
      throw std::runtime_error(file.string() + ": \"" + list + "\" must be a list");
    for (const auto& model : catalogue[list])
      if (!model.is_object() || !model.contains("name") || !model["name"].is_string())
        throw std::runtime_error(file.string() + ": every entry of \"" + list + "\" needs a name");
  }
  return catalogue;
}

// Returns a reference into the catalogue, which must outlive it. When two models share a name, the
// first one wins.
const json& FindRigModel(const json& catalogue, const std::string& list, const std::string& name) {
  for (const auto& model : catalogue.at(list))
    if (model.at("name") == name) return model;
  throw std::runtime_error("no " + list + " model named " + name);
}

// The data holds the pair as [z, y], so [-2.0, 1.1] becomes (0, 1.1, -2.0). A null or a list of
// another size means the truck does not tow, and throws.
Vec3 TruckCouplingLocal(const json& truck) {
  const auto& c = truck.at("coupling");
  if (!c.is_array() || c.size() != 2) throw std::runtime_error(truck.at("name").get<std::string>() + " tows nothing");
  return Vec3(0.0f, c[1].get<float>(), c[0].get<float>());
}

// Keeps the coupling's z but replaces its height with the joint's: a coupling at (0, 1.1, -2.0)
// gives the anchor (0, 1.4, -2.0).
Vec3 TractorConnectedAnchor(const json& truck) {
  const Vec3 c = TruckCouplingLocal(truck);
  return Vec3(0.0f, kJointHeight, c.z);
}

// Wheels and their paths are gathered first because the controller needs the paths; the child
// groups they point to are added afterwards under the same names.
json BuildTruckObject(const json& truck, const Placement& where) {
  const std::string name = truck.at("name").get<std::string>();
  const std::string path = Join(where, name);
  const float mass = Num(truck, "mass", name), length = Num(truck, "length", name), width = Num(truck, "width", name);
  const float cab = Num(truck, "cabLength", name), radius = Num(truck, "wheelRadius", name);
  // In km/h. With a 0.5 m wheel and 90 km/h, 2400 rpm is 251.3 rad/s, or 125.7 m/s at the rim;
  // divided by 25 m/s this gives a final drive of about 5.03.
  const float top_speed = Num(truck, "topSpeed", name);
  const auto& axles = truck.at("axles");
  const bool tows = truck.contains("coupling") && truck["coupling"].is_array();

  json wheels = json::array(), wheel_refs = json::array();
  // Wheel centres sit 0.3 m inside the body's side: a 2.5 m wide truck has them at x = -0.95 and
  // 0.95.
  const float track = width * 0.5f - 0.3f;
  const bool twin = TruckHasTwinWheels(truck);
  for (std::size_t a = 0; a < axles.size(); ++a) {
    const float z = axles[a].get<float>();
    for (int side = 0; side < 2; ++side) {
      const std::string wheel_name = "Axle" + std::to_string(a + 1) + (side ? "Right" : "Left");
      // The first axle steers; the ones behind it drive, take the handbrake and may carry twin
      // wheels. The order of "axles" in the data therefore matters: the front axle comes first.
      wheels.push_back(Wheel(wheel_name, Vec3(side ? track : -track, radius, z), radius, a == 0, a > 0, a > 0, a > 0 && twin));
      wheel_refs.push_back(path + "/Wheels/" + wheel_name);
    }
  }

  // Top gear 1:1; the final drive puts the limiter at the model's top speed.
  const float final_drive = kMaxRpm * kTwoPi / 60.0f * radius / (top_speed / 3.6f);
  json controller{
      {"type", "VehicleController"},
      {"engine", {{"maxTorque", Num(truck, "maxTorque", name)}, {"idleRpm", 600.0f}, {"maxRpm", kMaxRpm}}},
      {"transmission",
       {{"gearRatios", json::array({6.0f, 4.3f, 3.1f, 2.2f, 1.5f, 1.0f})},
        {"reverseRatio", 6.0f},
        {"finalDrive", final_drive},
        {"shiftUpRpm", 2150.0f},
        {"shiftDownRpm", 1150.0f},
        {"shiftTime", 0.35f}}},
      {"steering", {{"maxAngle", 35.0f}, {"highSpeedAngle", 8.0f}, {"highSpeed", 80.0f}, {"rate", 2.0f}}},
      {"brakes", {{"brakeTorque", mass * 2.2f}, {"handbrakeTorque", mass * 3.0f}}},
      {"wheels", wheel_refs},
      {"leftIndicators", json::array({path + "/Lights/IndicatorFrontLeft", path + "/Lights/IndicatorRearLeft"})},
      {"rightIndicators", json::array({path + "/Lights/IndicatorFrontRight", path + "/Lights/IndicatorRearRight"})},
      {"engineSounds", json::array({path + "/All Audio Sources/Engine"})}};
  // Drawn between physics steps, so the rig and the camera on it glide at any frame rate.
  json body{{"type", "RigidBody"}, {"mass", mass}, {"centerOfMass", V(Vec3(0.0f, radius + 0.1f, 0.0f))}, {"interpolate", true}};

  // The boxes stack upwards from here. With a 0.5 m wheel the frame spans 0.6 to 1.05 m and the
  // cab 1.05 to 2.95 m, while the centre of mass lies level with the frame's underside.
  const float frame_bottom = radius + 0.1f, frame_height = 0.45f;
  const float front_z = length * 0.5f;
  json children = json::array();
  children.push_back(Obj("Frame", Vec3(0.0f), json::array({Box(Vec3(width - 0.3f, frame_height, length),
                                                                 Vec3(0.0f, frame_bottom + frame_height * 0.5f, 0.0f))})));
  children.push_back(Obj("Cab", Vec3(0.0f), json::array({Box(Vec3(width, 1.9f, cab),
                                                               Vec3(0.0f, frame_bottom + frame_height + 0.95f, front_z - cab * 0.5f))})));
  if (!tows) {
    // A rigid truck carries its load on a bed behind the cab.
    const float bed = length - cab - 0.2f;
    // The bed fills what is left behind a 0.2 m gap. For an 8 m truck with a 2 m cab it is 5.8 m
    // long and centred at z = -1.1, so it ends at -4, flush with the frame.
    children.push_back(Obj("Bed", Vec3(0.0f), json::array({Box(Vec3(width, 0.5f, bed),
                                                                 Vec3(0.0f, frame_bottom + frame_height + 0.25f, front_z - cab - 0.2f - bed * 0.5f))})));
  }
  // The group stays at the origin, unturned, so wheel positions given in the truck's frame hold
  // unchanged inside it.
  children.push_back(Obj("Wheels", Vec3(0.0f), json::array(), wheels));
  children.push_back(TruckBodyObject(truck));
  json lights = json::array();
  // These names must match the indicator paths in the controller above. Side is -1 for left and 1
  // for right.
  for (auto [light_name, front, side] : {std::tuple{"IndicatorFrontLeft", true, -1.0f}, std::tuple{"IndicatorFrontRight", true, 1.0f},
                                        std::tuple{"IndicatorRearLeft", false, -1.0f}, std::tuple{"IndicatorRearRight", false, 1.0f}}) {
    json light = Obj(light_name, TruckIndicatorPlace(truck, front, side), json::array({IndicatorGlow()}));
    light["active"] = false;
    lights.push_back(light);
  }
  children.push_back(Obj("Lights", Vec3(0.0f), json::array(), lights));
  // The level hides this group until the engine starts and routes its sources to its mixer.
  json engine_sound{{"type", "AudioSource"}, {"clip", "EngineLoop"}, {"loop", true},      {"playOnAwake", false},
                   {"volume", 0.8f},        {"spatial", true},        {"minDistance", 10.0f}, {"maxDistance", 250.0f}};
  children.push_back(Obj("All Audio Sources", Vec3(0.0f), json::array(),
                         json::array({Obj("Engine", Vec3(0.0f, 1.0f, front_z - 1.0f), json::array({engine_sound}))})));
  // TruckCouplingLocal throws for a truck that tows nothing, hence the test.
  if (tows) children.push_back(Obj("Coupling", TruckCouplingLocal(truck)));

  json object = Obj(name, where.position, json::array({body, controller}), children);
  object["rotation"] = V(Vec3(0.0f, where.yaw_degrees, 0.0f));
  object["tag"] = "Player";
  return object;
}

// The catalogue is needed besides the trailer's own model because the coupling points depend on
// the trucks that can tow it.
json BuildTrailerObject(const json& trailer, const json& catalogue, const Placement& where,
                        const std::string& shown_point) {
  const std::string name = trailer.at("name").get<std::string>();
  const std::string path = Join(where, name);
  const float mass = Num(trailer, "mass", name), length = Num(trailer, "length", name), width = Num(trailer, "width", name);
  const float deck = Num(trailer, "deckHeight", name), kingpin = Num(trailer, "kingpin", name);
  const float radius = Num(trailer, "wheelRadius", name);

  json wheels = json::array(), wheel_refs = json::array();
  const float track = width * 0.5f - 0.3f;
  const auto& axles = trailer.at("axles");
  for (std::size_t a = 0; a < axles.size(); ++a)
    for (int side = 0; side < 2; ++side) {
      const std::string wheel_name = "Axle" + std::to_string(a + 1) + (side ? "Right" : "Left");
      // The kingpin sets the trailer's ride height: its springs start a little compressed.
      wheels.push_back(Wheel(wheel_name, Vec3(side ? track : -track, radius - 0.12f, axles[a].get<float>()), radius,
                             false, false, true, true));
      wheel_refs.push_back(path + "/Wheels/" + wheel_name);
    }

  json points = json::array();
  for (const auto& truck : catalogue.at("trucks")) {
    // Uses the same test as BuildTruckObject, and keeps one rigid truck from making
    // TruckCouplingLocal throw for the whole trailer.
    if (!truck.contains("coupling") || !truck["coupling"].is_array()) continue;
    const std::string truck_name = truck.at("name").get<std::string>();
    // Height comes from the truck and z from the trailer, so the point lies at the kingpin, level
    // with that truck's coupling.
    const Vec3 at(0.0f, TruckCouplingLocal(truck).y, kingpin);
    json point = Obj("For" + truck_name, at, json::array({Box(Vec3(0.5f, 0.3f, 0.2f), Vec3(0.0f), true)}));
    point["tag"] = "Trailer";
    point["active"] = "For" + truck_name == shown_point;
    points.push_back(point);
  }

  json body{{"type", "RigidBody"}, {"mass", mass}, {"constraints", json::array({"FreezeAll"})},
            {"centerOfMass", V(Vec3(0.0f, deck - 0.3f, 0.0f))}, {"interpolate", true}};
  // The anchor is the trailer's half of the joint; TractorConnectedAnchor supplies the truck's
  // half. Moving one without the other would seat the trailer too high, too low or off its
  // kingpin.
  json joint{{"type", "ConfigurableJoint"},
             {"anchor", V(Vec3(0.0f, kJointHeight, kingpin))},
             {"angularXMotion", "Limited"},
             {"angularYMotion", "Limited"},
             {"angularZMotion", "Limited"},
             {"lowAngularXLimit", -12.0f},
             {"highAngularXLimit", 12.0f},
             {"angularYLimit", 85.0f},
             {"angularZLimit", 6.0f}};
  json drive{{"type", "VehicleTrailer"}, {"enabled", false}, {"wheels", wheel_refs}, {"brakeTorque", mass * 2.5f},
             {"standingParts", json::array({path + "/Standing"})}};

  json children = json::array();
  // The deck's underside is at deckHeight: 1.2 m in the data gives a box from 1.2 to 1.6 m.
  children.push_back(Obj("Deck", Vec3(0.0f), json::array({Box(Vec3(width, 0.4f, length), Vec3(0.0f, deck + 0.2f, 0.0f))})));
  children.push_back(TrailerBodyObject(trailer));
  children.push_back(TrailerStandingObject(trailer));
  json wheel_group = Obj("Wheels", Vec3(0.0f), json::array(), wheels);
  // Hiding the group rather than the single wheels leaves one flag to switch when they are wanted.
  wheel_group["active"] = false;
  children.push_back(wheel_group);
  children.push_back(Obj("AttachPoints", Vec3(0.0f), json::array(), points));
  // Lies 2 m ahead of the kingpin, just above the trailer's ground line.
  children.push_back(Obj("PickPoint", Vec3(0.0f, 0.05f, kingpin + 2.0f)));
  json object = Obj(name, where.position, json::array({body, joint, drive}), children);
  object["rotation"] = V(Vec3(0.0f, where.yaw_degrees, 0.0f));
  return object;
}

}  // namespace platform
