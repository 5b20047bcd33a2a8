/*
 * Builds trucks and trailers as prefab JSON from a catalogue of models. BuildRigPrefab reads the
 * prefab name, picks the model and variant, and hands over to BuildTruck or BuildTrailer, which
 * assemble bodies, colliders, wheels, lamps and cameras. A driven rig gets physics and control
 * components; a display rig gets only its looks. Components refer to objects by path, such as
 * "/Name/Wheels/Axle1Left", so an object's name and the path built for it must change together.
 * Faulty data throws std::runtime_error or a JSON exception instead of giving half a rig.
 */
#include "rigs/rig_builder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <tuple>

#include "rigs/rig_json.h"
#include "rigs/rig_looks.h"

namespace rigs {

using nlohmann::json;

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kGravity = 9.81f;     // m/s²
// Serves both as the engine's limit and in the final drive, which keeps top speed at the limiter.
constexpr float kMaxRpm = 2400.0f;
constexpr float kRestLength = 0.35f;  // m of suspension below each wheel's mount
// Also the most that TruckRestPose lets a display truck sink.
constexpr float kTravel = 0.25f;
constexpr float kStiffness = 14.0f;   // per unit of the body's mass, as the ray-cast vehicle counts it

using scene_json::Num;
using scene_json::Obj;
using scene_json::V;

json Inactive(json object) {
  object["active"] = false;
  return object;
}

json Box(Vec3 size, Vec3 center = Vec3(0.0f), bool trigger = false) {
  return json{{"type", "BoxCollider"}, {"size", V(size)}, {"center", V(center)}, {"isTrigger", trigger}};
}

json Glow(const char* mesh, Vec3 size, json color, json emission) {
  return json{{"type", "MeshRenderer"}, {"mesh", mesh},         {"size", V(size)},          {"color", std::move(color)},
              {"emission", std::move(emission)}, {"castShadows", false}, {"receiveShadows", false}};
}

std::string NameOf(const json& model) { return model.at("name").get<std::string>(); }

// contains comes first because operator[] on a const json must not be given a missing key. The
// list's length is checked later, in TruckCouplingLocal.
bool Tows(const json& truck) { return truck.contains("coupling") && truck["coupling"].is_array(); }

// One wheel: the VehicleWheel on a driven rig, only its meshes on a display model.
json Wheel(const std::string& name, Vec3 at, float radius, bool steered, bool driven, bool handbrake, bool twin,
           RigVariant variant) {
  json components = json::array();
  if (variant == RigVariant::Driven) {
    json settings{{"radius", radius},           {"suspensionRestLength", kRestLength},
                  {"suspensionTravel", kTravel}, {"suspensionStiffness", kStiffness},
                  {"dampingCompression", 2.6f}, {"dampingRelaxation", 3.2f},
                  {"frictionSlip", 1.3f},       {"rollInfluence", 0.05f},
                  {"steered", steered},         {"driven", driven},
                  {"braked", true},             {"handbrake", handbrake}};
    components.push_back(json{{"type", "VehicleWheel"}, {"settings", settings}});
  }
  // The last argument tells the meshes which side they are on, taken from the sign of x: a wheel
  // at x = -0.95 gets -1.
  return Obj(name, at, components, WheelMeshes(radius, twin, at.x < 0.0f ? -1.0f : 1.0f));
}

// The two lists run in step: paths[i] leads to objects[i].
struct WheelSet {
  json objects = json::array();
  json paths = json::array();  // the driven rig's references to them
};

WheelSet TruckWheels(const json& truck, const std::string& root, RigVariant variant) {
  // Despite its name, track is the distance from the centre line to a wheel: a width of 2.5 gives
  // 1.25 - 0.3 = 0.95.
  const float radius = Num(truck, "wheelRadius"), track = Num(truck, "width") * 0.5f - 0.3f;
  const bool twin = TruckHasTwinWheels(truck);
  const auto& axles = truck.at("axles");
  WheelSet set;
  for (std::size_t a = 0; a < axles.size(); ++a)
    for (int side = 0; side < 2; ++side) {
      // Axle names count from 1 while the index counts from 0: a = 0, side = 1 is Axle1Right. The
      // first axle listed is the steered one and the others are driven and take the handbrake, so
      // the catalogue must list the front axle first.
      const std::string wheel = "Axle" + std::to_string(a + 1) + (side ? "Right" : "Left");
      set.objects.push_back(Wheel(wheel, Vec3(side ? track : -track, radius, axles[a].get<float>()), radius, a == 0,
                                  a > 0, a > 0, a > 0 && twin, variant));
      set.paths.push_back(root + "/Wheels/" + wheel);
    }
  return set;
}

// The glow of the lamps, shown while the engine runs: a halo over each lens.
json TruckLights(const TruckPlaces& places) {
  const json warm = json::array({1.0f, 0.96f, 0.82f, 0.55f}), red = json::array({1.0f, 0.15f, 0.1f, 0.6f});
  json lamps = json::array();
  for (int i = 0; i < 2; ++i) {
    const std::string side = i == 0 ? "Left" : "Right";
    lamps.push_back(Obj("Headlamp" + side, places.headlamp[i] + Vec3(0.0f, 0.0f, 0.05f),
                        json::array({Glow("Box", Vec3(0.62f, 0.42f, 0.02f), warm, json::array({1.0f, 0.95f, 0.75f, 1.0f}))})));
    // Moved back 5 cm where the headlamps' glow moves forward, so each halo sits outside its lens.
    lamps.push_back(Obj("TailLamp" + side, places.tail_lamp[i] - Vec3(0.0f, 0.0f, 0.05f),
                        json::array({Glow("Box", Vec3(0.5f, 0.32f, 0.02f), red, json::array({0.9f, 0.05f, 0.03f, 1.0f}))})));
  }
  return Inactive(Obj("Lights", Vec3(0.0f), json::array(), lamps));
}

// The beams: each object's forward (+z) is where its lamp shines, a little down the road.
json TruckHeadlights(const TruckPlaces& places) {
  constexpr float kReach = 9.0f, kSpread = 3.2f;
  json beams = json::array();
  for (int i = 0; i < 2; ++i) {
    // A cone's apex is its +y: turned onto -z it sits at the lamp and opens ahead.
    json cone = Obj("Cone", Vec3(0.0f, 0.0f, kReach * 0.5f),
                    json::array({Glow("Cone", Vec3(kSpread, kReach, kSpread), json::array({1.0f, 0.96f, 0.8f, 0.07f}),
                                      json::array({0.25f, 0.23f, 0.18f, 1.0f}))}));
    // With its centre 4.5 m ahead, half of its 9 m length, the turned cone runs from the lamp to 9
    // m out.
    cone["rotation"] = V(Vec3(-90.0f, 0.0f, 0.0f));
    json light{{"type", "SpotLight"}, {"color", json::array({1.0f, 0.95f, 0.82f, 1.0f})}, {"intensity", 10.0f},
               {"range", 40.0f}, {"spotAngle", 50.0f}, {"innerSpotAngle", 30.0f}};
    json beam = Obj(i == 0 ? "BeamLeft" : "BeamRight", places.headlamp[i] + Vec3(0.0f, 0.0f, 0.05f),
                    json::array({light}), json::array({cone}));
    // A positive turn about x tips +z down: 4 degrees lower the beam by about 0.63 m at the cone's
    // far end. The cone is a child of the beam, so it tilts along with the light.
    beam["rotation"] = V(Vec3(4.0f, 0.0f, 0.0f));
    beams.push_back(beam);
  }
  return Inactive(Obj("Headlights", Vec3(0.0f), json::array(), beams));
}

// The camera starts inactive, so adding a rig to a scene does not by itself change the view.
json CameraObject(const std::string& name, Vec3 at, Vec3 rotation, float fov) {
  json o = Inactive(Obj(name, at,
                        json::array({json{{"type", "Camera"},
                                          {"fieldOfView", fov},
                                          {"nearClipPlane", 0.1f},
                                          {"farClipPlane", 300.0f}}})));
  o["rotation"] = V(rotation);
  return o;
}

}  // namespace

// Checks only what is needed to find a model: the joint height, both lists and the names. The
// other fields are read when a rig is built, so a bad mass in one model does not stop the rest
// from loading.
json LoadRigCatalogue(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  json catalogue;
  try {
    catalogue = json::parse(in);
  } catch (const json::parse_error& e) {
    // Rethrown because the parser knows the position of the error but not the file's name.
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  if (!catalogue.is_object() || !catalogue.contains("jointHeight") || !catalogue["jointHeight"].is_number())
    throw std::runtime_error(file.string() + ": \"jointHeight\" must be a number");
  for (const char* list : {"trucks", "trailers"}) {
    if (!catalogue.contains(list) || !catalogue[list].is_array())
      throw std::runtime_error(file.string() + ": \"" + list + "\" must be a list");
    for (const auto& model : catalogue[list])
      if (!model.is_object() || !model.contains("name") || !model["name"].is_string())
        throw std::runtime_error(file.string() + ": every entry of \"" + list + "\" needs a name");
  }
  return catalogue;
}

// Returns a reference into the catalogue, so the catalogue must outlive it and stay unchanged
// meanwhile; a temporary must not be passed.
const json& FindRigModel(const json& catalogue, const std::string& list, const std::string& name) {
  for (const auto& model : catalogue.at(list))
    if (model.at("name") == name) return model;
  throw std::runtime_error("no " + list + " model named " + name);
}

Vec3 TruckCouplingLocal(const json& truck) {
  const auto& c = truck.at("coupling");
  if (!c.is_array() || c.size() != 2) throw std::runtime_error(NameOf(truck) + " tows nothing");
  // The catalogue gives z first, then height: [-1.5, 1.1] becomes (0, 1.1, -1.5).
  return Vec3(0.0f, c[1].get<float>(), c[0].get<float>());
}

// Only z comes from the truck. The height is the shared jointHeight, which the trailer's own joint
// anchor uses too, so the two anchors meet at one level.
Vec3 TractorConnectedAnchor(const json& catalogue, const json& truck) {
  return Vec3(0.0f, catalogue.at("jointHeight").get<float>(), TruckCouplingLocal(truck).z);
}

RestPose TruckRestPose(const json& truck) {
  // Springs per unit of mass (the ray-cast vehicle's), two wheels per axle, the centre of mass
  // over the origin: the body settles on a plane, compression a + b·z at axle z, where the
  // forces carry the weight and their moments cancel.
  float n = 0.0f, sz = 0.0f, szz = 0.0f;
  // For axles at z = 2 and -1.5: n = 4, sz = 1, szz = 12.5.
  for (const auto& axle : truck.at("axles")) {
    const float z = axle.get<float>();
    n += 2.0f;
    sz += 2.0f * z;
    szz += 2.0f * z * z;
  }
  // Carrying the weight needs kStiffness * (n*a + b*sz) = kGravity, and cancelling the moments
  // needs a*sz + b*szz = 0. With the numbers above, a = 9.81 / (14 * 3.92) = 0.179 m and b =
  // -0.0143. The axles must stand at two different z at least: with a single z, n equals sz * sz /
  // szz and the divisor is zero.
  const float a = kGravity / (kStiffness * (n - sz * sz / szz));
  const float b = -a * sz / szz;
  // Negative pitch lifts the nose. In the example it is about -0.82 degrees: the front springs
  // give 0.150 m and the rear ones 0.200 m. Sag is held to the suspension's travel; pitch is not.
  return RestPose{std::min(kTravel, a), glm::degrees(std::atan(b))};
}

namespace {

// The showroom's models are looks only: the solid parts of the looks lose their colliders.
json LooksOnly(json object) {
  // Trigger boxes go as well, and a component without a type is kept.
  if (auto it = object.find("components"); it != object.end())
    it->erase(std::remove_if(it->begin(), it->end(), [](const json& c) { return c.value("type", "") == "BoxCollider"; }),
              it->end());
  // Recurses, so colliders at any depth are removed.
  if (auto it = object.find("children"); it != object.end())
    for (auto& child : *it) child = LooksOnly(std::move(child));
  return object;
}

}  // namespace

json BuildTruck(const json& truck, const RigNames& names, RigVariant variant) {
  const std::string name = NameOf(truck);
  const std::string root = "/" + name;
  const WheelSet wheels = TruckWheels(truck, root, variant);
  const TruckPlaces places = TruckPlacesOf(truck);

  // Returns before any physics is added. The wheels are not lowered with the body: their centres
  // are one radius up, so they already stand on y = 0.
  if (variant == RigVariant::Display) {
    // Body and lamps sit where the driven truck's sit at rest on its springs.
    const RestPose rest = TruckRestPose(truck);
    json body = LooksOnly(TruckBodyObject(truck)), lights = TruckLights(places);
    for (json* part : {&body, &lights}) {
      (*part)["position"] = V(Vec3(0.0f, -rest.sag, 0.0f));
      (*part)["rotation"] = V(Vec3(rest.pitch, 0.0f, 0.0f));
    }
    return Obj(name, Vec3(0.0f), json::array(),
               json::array({body, lights, Obj("Wheels", Vec3(0.0f), json::array(), wheels.objects)}));
  }

  const float mass = Num(truck, "mass"), length = Num(truck, "length"), width = Num(truck, "width");
  const float cab = Num(truck, "cabLength"), radius = Num(truck, "wheelRadius");
  // In km/h, hence the division by 3.6 below. With radius 0.5 and 90 km/h, 2400 rpm is 251.3
  // rad/s, or 125.7 m/s at the rim without gearing; divided by 25 m/s that gives a final drive of
  // 5.03.
  const float top_speed = Num(truck, "topSpeed");
  const bool tows = Tows(truck);

  // Top gear 1:1; the final drive puts the limiter at the model's top speed.
  const float final_drive = kMaxRpm * kTwoPi / 60.0f * radius / (top_speed / 3.6f);
  // The gap between the shift points must be wider than each step between gears, or the box would
  // hunt. The tightest case is fifth to sixth: 2150 rpm becomes 2150 / 1.5 = 1433, still above
  // 1150. Brake torques scale with mass, so heavy and light models slow alike for the same wheel
  // size and grip.
  json controller{
      {"type", "VehicleController"},
      {"engine", {{"maxTorque", Num(truck, "maxTorque")}, {"idleRpm", 600.0f}, {"maxRpm", kMaxRpm}}},
      {"transmission",
       {{"gearRatios", json::array({6.0f, 4.3f, 3.1f, 2.2f, 1.5f, 1.0f})},
        {"reverseRatio", 6.0f},
        {"finalDrive", final_drive},
        {"shiftUpRpm", 2150.0f},
        {"shiftDownRpm", 1150.0f},
        {"shiftTime", 0.35f}}},
      {"steering", {{"maxAngle", 35.0f}, {"highSpeedAngle", 8.0f}, {"highSpeed", 80.0f}, {"rate", 2.0f}}},
      {"brakes", {{"brakeTorque", mass * 2.2f}, {"handbrakeTorque", mass * 3.0f}}},
      {"wheels", wheels.paths},
      {"leftIndicators", json::array({root + "/Indicators/IndicatorFrontLeft", root + "/Indicators/IndicatorRearLeft"})},
      {"rightIndicators",
       json::array({root + "/Indicators/IndicatorFrontRight", root + "/Indicators/IndicatorRearRight"})},
      {"engineSounds", json::array({root + "/All Audio Sources/Engine"})}};
  // Drawn between physics steps, so the rig and the camera on it glide at any frame rate.
  // The centre of mass over the origin, as TruckRestPose takes it.
  json body{{"type", "RigidBody"}, {"mass", mass}, {"centerOfMass", V(Vec3(0.0f, radius + 0.1f, 0.0f))}, {"interpolate", true}};

  // The solid boxes stack from here: with radius 0.5 the frame spans 0.6 to 1.05 m and the cab's
  // box goes on to 2.95 m.
  const float frame_bottom = radius + 0.1f, frame_height = 0.45f;
  const float front = length * 0.5f;
  json children = json::array();
  children.push_back(Obj("Frame", Vec3(0.0f), json::array({Box(Vec3(width - 0.3f, frame_height, length),
                                                                 Vec3(0.0f, frame_bottom + frame_height * 0.5f, 0.0f))})));
  children.push_back(Obj("Cab", Vec3(0.0f), json::array({Box(Vec3(width, 1.9f, cab),
                                                               Vec3(0.0f, frame_bottom + frame_height + 0.95f, front - cab * 0.5f))})));
  if (!tows) {
    // A rigid truck carries its load on a bed behind the cab: the floor the looks show, on the
    // frame; its headboard, sides and tailgate are solid parts of the looks.
    const float bed = length - cab - 0.2f, floor = 0.16f;
    // For length 8 and cab 2 the bed is 5.8 m long and centred at z = -1.1, so it runs from 1.8,
    // just behind the cab, to the rear end at -4.
    children.push_back(Obj("Bed", Vec3(0.0f), json::array({Box(Vec3(width, floor, bed),
                                                                 Vec3(0.0f, frame_bottom + frame_height + floor * 0.5f, front - cab - 0.2f - bed * 0.5f))})));
  }
  children.push_back(Obj("Wheels", Vec3(0.0f), json::array(), wheels.objects));
  children.push_back(TruckBodyObject(truck));
  children.push_back(TruckLights(places));
  json indicators = json::array();
  // Each name must match a path in the controller's indicator lists above; the last value is the
  // side, -1 for left.
  for (auto [lamp, at_front, side] :
       {std::tuple{"IndicatorFrontLeft", true, -1.0f}, std::tuple{"IndicatorFrontRight", true, 1.0f},
        std::tuple{"IndicatorRearLeft", false, -1.0f}, std::tuple{"IndicatorRearRight", false, 1.0f}})
    indicators.push_back(Inactive(Obj(lamp, TruckIndicatorPlace(truck, at_front, side), json::array({IndicatorGlow()}))));
  children.push_back(Obj("Indicators", Vec3(0.0f), json::array(), indicators));
  children.push_back(TruckHeadlights(places));
  // At the driver's eyes, looking down the road.
  children.push_back(CameraObject("DriverCamera", places.driver_eye, Vec3(4.0f, 0.0f, 0.0f), 65.0f));
  // High behind the truck, looking down on its middle.
  const Vec3 top(0.0f, places.cab_top + 8.0f, -length * 0.5f - 5.0f);
  // Aims at a point 1 m above the truck's origin: with the cab's top at 3 m and length 8, the
  // camera is at (0, 11, -9) and looks down atan2(10, 9) = 48 degrees.
  const float down = glm::degrees(std::atan2(top.y - 1.0f, -top.z));
  children.push_back(CameraObject("TopCamera", top, Vec3(down, 0.0f, 0.0f), 60.0f));
  // The level hides this group until the engine starts and routes its sources to its mixer.
  json engine_sound{{"type", "AudioSource"}, {"clip", "EngineLoop"}, {"loop", true},      {"playOnAwake", false},
                    {"volume", 0.8f},        {"spatial", true},        {"minDistance", 10.0f}, {"maxDistance", 250.0f}};
  children.push_back(Obj("All Audio Sources", Vec3(0.0f), json::array(),
                         json::array({Obj("Engine", Vec3(0.0f, 1.0f, front - 1.0f), json::array({engine_sound}))})));
  if (tows) children.push_back(Obj("Coupling", TruckCouplingLocal(truck)));

  json object = Obj(name, Vec3(0.0f), json::array({body, controller}), children);
  // An empty tag leaves the field out altogether.
  if (!names.truck_tag.empty()) object["tag"] = names.truck_tag;
  return object;
}

// The whole catalogue is needed besides the trailer: it gives the joint height and the trucks that
// get a coupling point.
json BuildTrailer(const json& trailer, const json& catalogue, const RigNames& names, RigVariant variant) {
  const std::string name = NameOf(trailer);
  if (variant == RigVariant::Display)
    return Obj(name, Vec3(0.0f), json::array(),
               json::array({LooksOnly(TrailerBodyObject(trailer)), TrailerStandingObject(trailer)}));

  const std::string root = "/" + name;
  const float mass = Num(trailer, "mass"), length = Num(trailer, "length"), width = Num(trailer, "width");
  const float deck = Num(trailer, "deckHeight"), kingpin = Num(trailer, "kingpin");
  const float radius = Num(trailer, "wheelRadius");

  json wheels = json::array(), wheel_paths = json::array();
  const float track = width * 0.5f - 0.3f;
  const auto& axles = trailer.at("axles");
  for (std::size_t a = 0; a < axles.size(); ++a)
    for (int side = 0; side < 2; ++side) {
      const std::string wheel = "Axle" + std::to_string(a + 1) + (side ? "Right" : "Left");
      // The kingpin sets the trailer's ride height: its springs start a little compressed.
      wheels.push_back(Wheel(wheel, Vec3(side ? track : -track, radius - 0.12f, axles[a].get<float>()), radius, false,
                             false, true, true, variant));
      wheel_paths.push_back(root + "/Wheels/" + wheel);
    }

  // Starts frozen in every direction, so the trailer stays where the scene puts it until the
  // constraint is lifted.
  json body{{"type", "RigidBody"}, {"mass", mass}, {"constraints", json::array({"FreezeAll"})},
            {"centerOfMass", V(Vec3(0.0f, deck - 0.3f, 0.0f))}, {"interpolate", true}};
  json joint{{"type", "ConfigurableJoint"},
             {"anchor", V(Vec3(0.0f, catalogue.at("jointHeight").get<float>(), kingpin))},
             {"angularXMotion", "Limited"},
             {"angularYMotion", "Limited"},
             {"angularZMotion", "Limited"},
             {"lowAngularXLimit", -12.0f},
             {"highAngularXLimit", 12.0f},
             {"angularYLimit", 85.0f},
             {"angularZLimit", 6.0f}};
  // Starts disabled, matching the inactive Wheels group below: until it is coupled the trailer is
  // shown on its standing parts.
  json drive{{"type", "VehicleTrailer"}, {"enabled", false}, {"wheels", wheel_paths}, {"brakeTorque", mass * 2.5f},
             {"standingParts", json::array({root + "/Standing"})}};

  json children = json::array();
  children.push_back(Obj("Deck", Vec3(0.0f), json::array({Box(Vec3(width, 0.4f, length), Vec3(0.0f, deck + 0.2f, 0.0f))})));
  children.push_back(TrailerBodyObject(trailer));
  children.push_back(TrailerStandingObject(trailer));
  children.push_back(Inactive(Obj("Wheels", Vec3(0.0f), json::array(), wheels)));
  // One coupling point per towing truck, at that truck's coupling height over the kingpin.
  for (const auto& truck : catalogue.at("trucks")) {
    // Needed before the next line, since TruckCouplingLocal throws for a truck that tows nothing.
    if (!Tows(truck)) continue;
    // A trigger, so it detects a truck without blocking it. The truck's name in the object's name
    // tells the points apart; they share the kingpin's z and differ in height.
    json point = Inactive(Obj(names.point_prefix + NameOf(truck), Vec3(0.0f, TruckCouplingLocal(truck).y, kingpin),
                              json::array({Box(Vec3(0.5f, 0.3f, 0.2f), Vec3(0.0f), true)})));
    if (!names.point_tag.empty()) point["tag"] = names.point_tag;
    children.push_back(point);
  }
  const json amber = json::array({1.0f, 0.75f, 0.1f, 0.55f}), amber_glow = json::array({0.6f, 0.4f, 0.05f, 1.0f});
  // The pad is 0.04 m thick and centred at 0.03, so its underside stays 1 cm clear of y = 0 and
  // does not flicker against level ground there.
  children.push_back(Obj("PickPoint", Vec3(0.0f, 0.0f, kingpin), json::array(),
                         json::array({Obj("Pad", Vec3(0.0f, 0.03f, 0.0f),
                                          json::array({Glow("Box", Vec3(1.6f, 0.04f, 1.6f), amber, amber_glow)})),
                                      // Up to the underside of the deck, over the pad.
                                      Obj("Beacon", Vec3(0.0f, 0.5f * (deck - 0.3f), 0.0f),
                                          json::array({Glow("Cylinder", Vec3(0.5f, deck - 0.3f, 0.5f),
                                                            json::array({1.0f, 0.8f, 0.2f, 0.18f}), amber_glow)}))})));
  return Obj(name, Vec3(0.0f), json::array({body, joint, drive}), children);
}

// An empty result means the name is not a rig's, leaving it to others; a name under "rigs/" that
// fits nothing throws instead. "rigs/X" gives the driven X and "rigs/X/display" its showroom
// model.
std::optional<json> BuildRigPrefab(const json& catalogue, const RigNames& names, const std::string& prefab_name) {
  const std::string prefix = "rigs/";
  if (prefab_name.rfind(prefix, 0) != 0) return std::nullopt;
  std::string rig = prefab_name.substr(prefix.size());
  RigVariant variant = RigVariant::Driven;
  // Splits at the first slash, so "X/display/more" is refused as the variant "display/more".
  if (const auto slash = rig.find('/'); slash != std::string::npos) {
    if (rig.substr(slash + 1) != "display")
      throw std::runtime_error("unknown rig variant '" + rig.substr(slash + 1) + "' (there is only \"display\")");
    rig = rig.substr(0, slash);
    variant = RigVariant::Display;
  }
  // Trucks are searched first, so a trailer with the same name as a truck would not be reached;
  // names must be unique across both lists.
  for (const auto& truck : catalogue.at("trucks"))
    if (NameOf(truck) == rig) return BuildTruck(truck, names, variant);
  for (const auto& trailer : catalogue.at("trailers"))
    if (NameOf(trailer) == rig) return BuildTrailer(trailer, catalogue, names, variant);
  throw std::runtime_error("no truck or trailer named '" + rig + "'");
}

}  // namespace rigs
