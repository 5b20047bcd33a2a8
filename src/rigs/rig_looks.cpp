/*
 * Turns the few proportions in a truck's or trailer's catalogue entry into the box and cylinder
 * meshes of its body, and says where its lamps, its indicators and the driver's eye belong. Truck
 * functions read the entry into a TruckFrame, check its look, and derive the cab box from both;
 * part positions then follow from those three. The functions keep nothing between calls, so the
 * body and the separately placed lamps agree only because they go through the same placement
 * helpers. Move a lamp in its helper, not at one of its uses.
 */
#include "rigs/rig_looks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "rigs/rig_json.h"

namespace rigs {

using nlohmann::json;

namespace {

using scene_json::Num;
using scene_json::Obj;
using scene_json::Rgba;
using scene_json::V;

// These values are built during static initialisation, as are the style lists further down, so
// nothing here may be called from another file's static initialiser. The lamp and tail colours
// come in pairs: the plain one is the surface colour, the Glow one its emission.
const json kTyre = Rgba(0.07f, 0.07f, 0.08f);
const json kRim = Rgba(0.72f, 0.74f, 0.78f);
const json kHubCross = Rgba(0.25f, 0.26f, 0.28f);
const json kChassis = Rgba(0.12f, 0.12f, 0.13f);
const json kGlass = Rgba(0.12f, 0.2f, 0.3f);
const json kChrome = Rgba(0.82f, 0.84f, 0.88f);
const json kLamp = Rgba(1.0f, 0.96f, 0.8f);
const json kLampGlow = Rgba(0.9f, 0.85f, 0.6f);
const json kTail = Rgba(0.8f, 0.08f, 0.06f);
const json kTailGlow = Rgba(0.45f, 0.03f, 0.02f);
const json kAmberLens = Rgba(0.75f, 0.4f, 0.05f);
const json kAmberGlow = Rgba(1.0f, 0.55f, 0.05f);
const json kWood = Rgba(0.62f, 0.5f, 0.38f);

// One mesh as a child object; material holds extra MeshRenderer fields.
json Part(const std::string& name, const char* mesh, Vec3 at, Vec3 size, const json& color,
          json material = json::object(), Vec3 rotation = Vec3(0.0f)) {
  // The size goes into the mesh itself and no scale is written, so child positions and collider
  // sizes stay in metres.
  json renderer{{"type", "MeshRenderer"}, {"mesh", mesh}, {"size", V(size)}, {"color", color}};
  // Copied last, so a material key that repeats a default, such as "color", replaces it.
  for (auto& [key, value] : material.items()) renderer[key] = value;
  json part = Obj(name, at, json::array({renderer}));
  // Rotation is in degrees and is left out when zero.
  if (rotation != Vec3(0.0f)) part["rotation"] = V(rotation);
  return part;
}

// A part that loads lean on (headboards, sides, tailgates, stakes): solid as it looks, so a
// load stays inside it. Under the truck's or trailer's body it is part of that body.
json Wall(const std::string& name, Vec3 at, Vec3 size, const json& color, json material = json::object()) {
  // Part always writes one component, so the "components" list exists to be appended to; Obj would
  // have left out an empty one. The collider takes the same size as the mesh, so the two cannot
  // drift apart.
  json part = Part(name, "Box", at, size, color, std::move(material));
  part["components"].push_back(json{{"type", "BoxCollider"}, {"size", V(size)}});
  return part;
}

// A node with no components of its own, so moving it moves all its children. With no children, Obj
// leaves the "children" key out as well.
json Group(const std::string& name, json children, Vec3 at = Vec3(0.0f)) {
  return Obj(name, at, json::array(), std::move(children));
}

// The checked "look" of a model. Paint and trim are already in the scene file's four-number form,
// ready to pass to Part.
struct Look {
  std::string style;
  json paint;
  json trim;
};

// Throws with the model's name when the look is missing or malformed. The caller passes the styles
// it can draw, so a trailer style on a truck is refused here.
Look ReadLook(const json& model, const std::vector<std::string>& styles) {
  const std::string name = model.value("name", std::string("a rig model"));
  auto it = model.find("look");
  if (it == model.end() || !it->is_object()) throw std::runtime_error(name + ": \"look\" must be an object");
  // Exactly three numbers are accepted and alpha becomes 1. The range of the numbers is not
  // checked.
  auto colour = [&](const char* key) {
    auto c = it->find(key);
    if (c == it->end() || !c->is_array() || c->size() != 3 || !std::all_of(c->begin(), c->end(), [](const json& v) { return v.is_number(); }))
      throw std::runtime_error(name + ": look \"" + key + "\" must be [r, g, b]");
    return Rgba((*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>());
  };
  // Braced initialisers run left to right, so a bad paint or trim is reported before an unknown
  // style. A missing style reads as an empty string, which is in neither style list and so throws
  // below.
  Look look{it->value("style", std::string()), colour("paint"), colour("trim")};
  if (std::find(styles.begin(), styles.end(), look.style) == styles.end()) {
    std::string known;
    for (const auto& s : styles) known += (known.empty() ? "" : ", ") + s;
    throw std::runtime_error(name + ": look style \"" + look.style + "\" is not one of " + known);
  }
  return look;
}

// The catalogue's proportions of a truck, and where its parts go.
struct TruckFrame {
  // Members initialise in the order declared here, not in the constructor's order: front and rear
  // need length, and the frame heights need radius, so those must stay first.
  float length, width, cab, radius;
  float front, rear;
  float frame_bottom, frame_top;
  std::vector<float> axles;  // z, front first
  bool tows;
  Vec3 coupling{0.0f};

  // The origin is at mid-length, so a truck 8 m long runs from z = 4 to z = -4. With a wheel
  // radius of 0.5 the frame lies between y = 0.6 and y = 1.05.
  explicit TruckFrame(const json& truck)
      : length(Num(truck, "length")), width(Num(truck, "width")), cab(Num(truck, "cabLength")),
        radius(Num(truck, "wheelRadius")), front(length * 0.5f), rear(-length * 0.5f),
        frame_bottom(radius + 0.1f), frame_top(radius + 0.55f), tows(truck.contains("coupling") && truck["coupling"].is_array()) {
    for (const auto& z : truck.at("axles")) axles.push_back(z.get<float>());
    // The catalogue writes the coupling as [z, y], hence the swapped indices. Reading it is
    // allowed only when tows is true, since operator[] on a const json needs the key to exist.
    if (tows) coupling = Vec3(0.0f, truck["coupling"][1].get<float>(), truck["coupling"][0].get<float>());
  }
  // Distance from the centre line to the outer wheel: 0.95 for a width of 2.5.
  float Track() const { return width * 0.5f - 0.3f; }
};

// Both styles share the hooded layout, so geometry tests go through here; only the heavy extras
// look at the style name itself.
bool LongHood(const std::string& style) { return style == "longHood" || style == "heavyHaul"; }

// The cab's box: z from back to front, y from bottom to top.
struct CabBox {
  float back, front, bottom, top;
};

// With a hood, cabLength is stretched over hood and cab: 0.65 of it is hood and the cab takes
// another 0.7. For front = 3, cabLength = 2 and radius 0.5 the cab runs from z = 1.7 back to 0.3,
// y 0.95 to 3.05. Without a hood the cab is exactly cabLength deep and starts just above the
// wheels, at y = 1.12.
CabBox CabOf(const TruckFrame& f, const std::string& style) {
  if (LongHood(style)) {
    const float hood_front = f.front, cab_front = hood_front - f.cab * 0.65f;
    return {cab_front - f.cab * 0.7f, cab_front, f.frame_top - 0.1f, 2.0f * f.radius + 2.05f};
  }
  const float bottom = 2.0f * f.radius + 0.12f;
  const float height = style == "cabOver" ? 2.3f : 1.85f;
  return {f.front - f.cab, f.front, bottom, bottom + height};
}

// The headlamp lens centre of this side (-1 left, +1 right).
Vec3 HeadlampAt(const TruckFrame& f, const CabBox& c, const std::string& style, float side) {
  if (LongHood(style)) {
    // Half the fender's length ahead of the axle. AddLongHood works out the same length as
    // fender_length, so change both together or the lamps leave the fender's front edge.
    const float fender_front = f.axles.front() + (2.0f * f.radius + 0.5f) * 0.5f;
    return Vec3(side * (f.width * 0.5f - 0.5f), 2.0f * f.radius + 0.05f, fender_front + 0.02f);
  }
  return Vec3(side * (f.width * 0.5f - 0.34f), c.bottom - 0.2f, c.front + 0.02f);
}

// Draws the cab of every style without a hood, so dropside and stakeBed pass through here too, not
// only cabOver.
void AddCabOver(json& parts, const TruckFrame& f, const CabBox& c, const Look& look) {
  const float w = f.width, h = c.top - c.bottom, len = c.front - c.back;
  const float front_axle = f.axles.front();
  parts.push_back(Part("Cab", "Box", Vec3(0.0f, c.bottom + h * 0.5f, c.front - len * 0.5f), Vec3(w, h, len), look.paint,
                       {{"specular", 0.35f}}));
  // Below the cab the wheel stands in an arch: a nose ahead of it, a step behind it.
  const float nose_bottom = f.radius * 0.55f;
  // The nose stays at least 0.15 deep however far forward the axle sits. With front = 3 and radius
  // 0.5, an axle at 1.8 puts the arch at 2.36, while one at 2.5 would give 3.06 and is held at
  // 2.85.
  const float arch_front = std::min(c.front - 0.15f, front_axle + f.radius + 0.06f);
  parts.push_back(Part("Nose", "Box", Vec3(0.0f, (nose_bottom + c.bottom) * 0.5f, (c.front + arch_front) * 0.5f),
                       Vec3(w, c.bottom - nose_bottom, c.front - arch_front), look.paint, {{"specular", 0.35f}}));
  const float arch_back = front_axle - f.radius - 0.06f;
  // A step of 0.1 or less is left out, which also keeps its depth from going negative when the
  // axle is near the back of the cab.
  if (arch_back > c.back + 0.1f)
    parts.push_back(Part("Step", "Box", Vec3(0.0f, (f.frame_top - 0.3f + c.bottom) * 0.5f, (arch_back + c.back) * 0.5f),
                         Vec3(w - 0.06f, c.bottom - f.frame_top + 0.3f, arch_back - c.back), look.paint));
  parts.push_back(Part("Grille", "Box", Vec3(0.0f, (nose_bottom + c.bottom) * 0.5f + 0.04f, c.front + 0.01f),
                       Vec3(w * 0.55f, (c.bottom - nose_bottom) * 0.6f, 0.04f), kChassis));
  // The glass spans 48% to 88% of the cab's height. It stands 0.03 out of the cab's face, because
  // two faces in one plane would flicker.
  parts.push_back(Part("Windscreen", "Box", Vec3(0.0f, c.bottom + h * 0.68f, c.front + 0.01f), Vec3(w - 0.3f, h * 0.4f, 0.04f),
                       kGlass, {{"specular", 0.9f}}));
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0.0f ? "Left" : "Right";
    parts.push_back(Part("SideWindow" + s, "Box", Vec3(side * (w * 0.5f + 0.01f), c.bottom + h * 0.68f, c.front - len * 0.3f),
                         Vec3(0.04f, h * 0.36f, len * 0.45f), kGlass, {{"specular", 0.9f}}));
    parts.push_back(Part("Headlight" + s, "Box", HeadlampAt(f, c, look.style, side), Vec3(0.36f, 0.2f, 0.06f), kLamp,
                         {{"emission", kLampGlow}, {"castShadows", false}}));
  }
  parts.push_back(Part("Roof", "Box", Vec3(0.0f, c.top + 0.04f, c.front - len * 0.5f - 0.05f), Vec3(w - 0.12f, 0.08f, len - 0.2f),
                       look.paint));
}

void AddLongHood(json& parts, const TruckFrame& f, const CabBox& c, const Look& look, bool heavy) {
  const float w = f.width, r = f.radius;
  // The hood fills the space between the cab's front and the truck's front, so its length follows
  // from CabOf.
  const float hood_bottom = r + 0.15f, hood_top = 2.0f * r + 0.75f, hood_length = f.front - c.front;
  parts.push_back(Part("Hood", "Box", Vec3(0.0f, (hood_bottom + hood_top) * 0.5f, f.front - hood_length * 0.5f),
                       Vec3(w - 0.55f, hood_top - hood_bottom, hood_length), look.paint, {{"specular", 0.5f}}));
  parts.push_back(Part("Grille", "Box", Vec3(0.0f, (hood_bottom + hood_top) * 0.5f, f.front + 0.02f),
                       Vec3(w - 0.9f, (hood_top - hood_bottom) * 0.8f, 0.05f), heavy ? kChassis : kChrome, {{"specular", 0.8f}}));
  // Each fender is a thin plate centred on the front axle, reaching 0.25 past the tyre at either
  // end and overlapping the hood's side so no gap shows.
  const float axle = f.axles.front(), fender_length = 2.0f * r + 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0.0f ? "Left" : "Right";
    parts.push_back(Part("Fender" + s, "Box", Vec3(side * (w * 0.5f - 0.22f), 2.0f * r + 0.14f, axle),
                         Vec3(0.55f, 0.1f, fender_length), look.paint, {{"specular", 0.5f}}));
    parts.push_back(Part("Headlight" + s, "Box", HeadlampAt(f, c, look.style, side), Vec3(0.3f, 0.2f, 0.06f), kLamp,
                         {{"emission", kLampGlow}, {"castShadows", false}}));
  }
  const float h = c.top - c.bottom, len = c.front - c.back;
  parts.push_back(Part("Cab", "Box", Vec3(0.0f, c.bottom + h * 0.5f, c.front - len * 0.5f), Vec3(w, h, len), look.paint,
                       {{"specular", 0.35f}}));
  // Hood top and cab top both rise with the wheel's diameter, so the glass is 1.0 high for any
  // radius: from 2r + 0.9 to 2r + 1.9.
  const float glass_bottom = hood_top + 0.15f;
  parts.push_back(Part("Windscreen", "Box", Vec3(0.0f, (glass_bottom + c.top - 0.15f) * 0.5f, c.front + 0.01f),
                       Vec3(w - 0.3f, c.top - 0.15f - glass_bottom, 0.04f), kGlass, {{"specular", 0.9f}}));
  for (float side : {-1.0f, 1.0f})
    parts.push_back(Part(side < 0.0f ? "SideWindowLeft" : "SideWindowRight", "Box",
                         Vec3(side * (w * 0.5f + 0.01f), (glass_bottom + c.top - 0.15f) * 0.5f, c.front - len * 0.3f),
                         Vec3(0.04f, c.top - 0.15f - glass_bottom, len * 0.45f), kGlass, {{"specular", 0.9f}}));
  parts.push_back(Part("Roof", "Box", Vec3(0.0f, c.top + 0.04f, c.front - len * 0.5f), Vec3(w - 0.12f, 0.08f, len - 0.2f), look.paint));
  if (heavy) {
    // The bar's back face is 0.25 ahead of the truck's front, just clear of the bumper, which ends
    // at 0.21. The top piece reaches back over that gap.
    parts.push_back(Part("BullBar", "Box", Vec3(0.0f, r + 0.5f, f.front + 0.3f), Vec3(w + 0.06f, 0.8f, 0.1f), kChrome, {{"specular", 0.9f}}));
    parts.push_back(Part("BullBarTop", "Box", Vec3(0.0f, r + 0.9f, f.front + 0.22f), Vec3(w + 0.06f, 0.1f, 0.25f), kChrome,
                         {{"specular", 0.9f}}));
    parts.push_back(Part("LightBar", "Box", Vec3(0.0f, c.top + 0.16f, c.front - 0.2f), Vec3(w - 0.4f, 0.14f, 0.2f), kLamp,
                         {{"emission", kLampGlow}, {"castShadows", false}}));
  }
}

// Fifth wheel, fuel tanks, exhaust stacks and mudguards over the tandem.
void AddTractorGear(json& parts, const TruckFrame& f, const CabBox& c) {
  // Needs a truck that tows, with two axles or more listed front first; TruckBodyObject checks the
  // tow rule and the axle count before calling.
  const float r = f.radius, w = f.width;
  // Placed half its thickness below the coupling point, so its top face is exactly at coupling
  // height.
  parts.push_back(Part("FifthWheel", "Cylinder", Vec3(0.0f, f.coupling.y - 0.06f, f.coupling.z), Vec3(1.3f, 0.12f, 1.3f), kChassis,
                       {{"specular", 0.5f}}));
  // The mount fills what is left between frame and plate. With the frame top at 1.05 and the
  // coupling at 1.25 it runs from 1.00 to 1.13; a coupling at 1.12 or lower leaves no height and
  // no mount.
  const float mount_bottom = f.frame_top - 0.05f, mount_top = f.coupling.y - 0.12f;
  if (mount_top > mount_bottom)
    parts.push_back(Part("FifthWheelMount", "Box", Vec3(0.0f, (mount_bottom + mount_top) * 0.5f, f.coupling.z),
                         Vec3(1.1f, mount_top - mount_bottom, 0.8f), kChassis));
  // The tanks go between the front tyre's back edge and the second axle's front edge, keeping at
  // least 0.15 free at both ends. Axles at 2.0 and -1.5 with radius 0.5 leave 2.5, so the 1.5
  // limit applies; a gap of 0.6 would leave 0.3, too short for a tank.
  const float gap_front = f.axles.front() - r, gap_back = f.axles[1] + r;
  const float tank_length = std::min(1.5f, gap_front - gap_back - 0.3f);
  if (tank_length > 0.4f)
    for (float side : {-1.0f, 1.0f})
      parts.push_back(Part(side < 0.0f ? "FuelTankLeft" : "FuelTankRight", "Cylinder",
                           Vec3(side * (w * 0.5f - 0.45f), r + 0.25f, (gap_front + gap_back) * 0.5f), Vec3(0.62f, tank_length, 0.62f),
                           kChrome, {{"specular", 0.8f}}, Vec3(90.0f, 0.0f, 0.0f)));
  const float stack_top = c.top + 0.5f;
  for (float side : {-1.0f, 1.0f})
    parts.push_back(Part(side < 0.0f ? "StackLeft" : "StackRight", "Cylinder",
                         Vec3(side * (w * 0.5f - 0.14f), (f.frame_top + stack_top) * 0.5f, c.back - 0.14f),
                         Vec3(0.16f, stack_top - f.frame_top, 0.16f), kChrome, {{"specular", 0.9f}}));
  // One strip per side covers everything from the second axle to the last. Axles at -1.0 and -2.3
  // with radius 0.5 give a strip from -0.38 to -2.92; with only two axles it covers the single
  // rear wheel.
  const float tandem_front = f.axles[1] + r + 0.12f, tandem_back = f.axles.back() - r - 0.12f;
  for (float side : {-1.0f, 1.0f})
    parts.push_back(Part(side < 0.0f ? "MudguardLeft" : "MudguardRight", "Box",
                         Vec3(side * (f.Track() - 0.2f), 2.0f * r + 0.2f, (tandem_front + tandem_back) * 0.5f),
                         Vec3(0.82f, 0.06f, tandem_front - tandem_back), kChassis));
}

// The load bed of a rigid truck, over the Bed collider: floor, sides, headboard.
void AddBed(json& parts, const TruckFrame& f, const Look& look, bool stakes) {
  // The bed starts 0.2 behind the cab and runs to the truck's rear. For length 8 and cabLength 2
  // it goes from z = 1.8 to -4, so it is 5.8 long with its middle at -1.1.
  const float w = f.width, bed_front = f.front - f.cab - 0.2f, bed_length = bed_front - f.rear, mid = bed_front - bed_length * 0.5f;
  const float floor_top = f.frame_top + 0.16f;
  // Tiling follows the length, so the planks keep their scale on longer beds. Unlike the walls,
  // the floor mesh brings no collider.
  parts.push_back(Part("BedFloor", "Box", Vec3(0.0f, f.frame_top + 0.08f, mid), Vec3(w, 0.16f, bed_length), kWood,
                       {{"texture", "wood"}, {"tiling", json::array({2.0f, bed_length * 0.5f})}}));
  parts.push_back(Wall("Headboard", Vec3(0.0f, floor_top + 0.6f, bed_front - 0.04f), Vec3(w, 1.2f, 0.08f), kChassis));
  const float side_height = stakes ? 0.9f : 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0.0f ? "Left" : "Right";
    if (!stakes) {
      parts.push_back(Wall("Side" + s, Vec3(side * (w * 0.5f - 0.04f), floor_top + side_height * 0.5f, mid),
                           Vec3(0.08f, side_height, bed_length), look.trim));
      continue;
    }
    // Posts stand about 1.1 apart: a bed of 5.8 gives round(5.27) + 1 = 6, set 1.12 apart. The
    // minimum of two keeps the division by posts - 1 below from dividing by zero.
    const int posts = std::max(2, static_cast<int>(std::round(bed_length / 1.1f)) + 1);
    for (int i = 0; i < posts; ++i) {
      const float z = bed_front - 0.1f - (bed_length - 0.2f) * static_cast<float>(i) / static_cast<float>(posts - 1);
      parts.push_back(Wall("Stake" + s + std::to_string(i + 1), Vec3(side * (w * 0.5f - 0.05f), floor_top + side_height * 0.5f, z),
                           Vec3(0.1f, side_height, 0.1f), kChassis));
    }
    // Two boards per side with open gaps between them; colliders match the boards, so the gaps are
    // open to small loads too.
    for (int board = 0; board < 2; ++board)
      parts.push_back(Wall("Board" + s + std::to_string(board + 1),
                           Vec3(side * (w * 0.5f - 0.03f), floor_top + 0.2f + 0.45f * static_cast<float>(board), mid),
                           Vec3(0.06f, 0.22f, bed_length), look.trim));
  }
  parts.push_back(Wall("Tailgate", Vec3(0.0f, floor_top + 0.25f, f.rear + 0.04f), Vec3(w, 0.5f, 0.08f), look.trim));
}

// Where the lamps sit, shared by the body and the switched indicator objects.
float FrontLampY(const TruckFrame& f, const CabBox& c, const std::string& style) {
  return LongHood(style) ? 2.0f * f.radius + 0.22f : c.bottom - 0.2f;
}
// With a hood the lamp stands at the fender's front edge, since r + 0.25 is half the fender's
// length; otherwise it is on the front face. The extra 0.03 brings it ahead of that surface.
float FrontLampZ(const TruckFrame& f, const std::string& style) {
  return LongHood(style) ? f.axles.front() + f.radius + 0.25f + 0.03f : f.front + 0.03f;
}
// Mid-height of the frame rails, which are 0.3 high, so the lamps line up with the ends of the
// rails.
float RearLampY(const TruckFrame& f) { return f.frame_bottom + 0.15f; }
// The tail lamp ends 0.03 short of the amber lens beside it. Moving either sideways can make them
// overlap.
Vec3 TailLampAt(const TruckFrame& f, float side) {
  return Vec3(side * (f.width * 0.5f - 0.38f), RearLampY(f), f.rear - 0.02f);
}

// A new truck style also has to be placed in LongHood or CabOf, in TruckBodyObject's towing check
// and in TruckHasTwinWheels, or it silently takes the defaults there.
const std::vector<std::string> kTruckStyles{"dropside", "stakeBed", "cabOver", "longHood", "heavyHaul"};
const std::vector<std::string> kTrailerStyles{"flatbed", "stake", "lowSide"};

}  // namespace

// Builds the complete "Body" group. All checks run before the first part is made, so a bad entry
// throws rather than giving half a truck.
json TruckBodyObject(const json& truck) {
  const TruckFrame f(truck);
  const Look look = ReadLook(truck, kTruckStyles);
  // The tractor gear reads the second axle by index, so fewer than two must stop here.
  if (f.axles.size() < 2) throw std::runtime_error(truck.value("name", std::string()) + ": a truck needs two axles or more");
  // Tractor styles must have a coupling and bed styles must not, because the choice between fifth
  // wheel and bed below rests on tows alone.
  if (f.tows != (look.style == "cabOver" || LongHood(look.style)))
    throw std::runtime_error(truck.value("name", std::string()) + ": look style \"" + look.style +
                             (f.tows ? "\" has no room for a coupling" : "\" is a tractor's, but the truck tows nothing"));
  const CabBox cab = CabOf(f, look.style);
  const float w = f.width;
  json parts = json::array();
  // The rails stop 0.3 short of the front and 0.1 short of the rear, which puts their middle at z
  // = -0.1.
  for (float side : {-1.0f, 1.0f})
    parts.push_back(Part(side < 0.0f ? "RailLeft" : "RailRight", "Box",
                         Vec3(side * 0.3f, f.frame_bottom + 0.15f, (f.front - 0.3f + f.rear + 0.1f) * 0.5f),
                         Vec3(0.16f, 0.3f, f.length - 0.4f), kChassis));
  parts.push_back(Part("Bumper", "Box", Vec3(0.0f, f.radius * 0.55f + 0.12f, f.front + 0.1f), Vec3(w + 0.04f, 0.34f, 0.22f),
                       f.tows ? kChrome : kChassis, {{"specular", f.tows ? 0.9f : 0.2f}}));
  if (LongHood(look.style)) AddLongHood(parts, f, cab, look, look.style == "heavyHaul");
  else AddCabOver(parts, f, cab, look);
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0.0f ? "Left" : "Right";
    parts.push_back(Part("Mirror" + s, "Box", Vec3(side * (w * 0.5f + 0.2f), cab.bottom + (cab.top - cab.bottom) * 0.55f, cab.front - 0.3f),
                         Vec3(0.08f, 0.42f, 0.16f), kChassis));
    parts.push_back(Part("MirrorArm" + s, "Box", Vec3(side * (w * 0.5f + 0.1f), cab.bottom + (cab.top - cab.bottom) * 0.55f, cab.front - 0.3f),
                         Vec3(0.2f, 0.04f, 0.04f), kChassis));
    // Set 0.01 behind the indicator's place, so a glow box centred there covers the unlit lens.
    parts.push_back(Part("FrontLens" + s, "Box", Vec3(side * (w * 0.5f - 0.1f), FrontLampY(f, cab, look.style), FrontLampZ(f, look.style) - 0.01f),
                         Vec3(0.16f, 0.12f, 0.04f), kAmberLens, {{"castShadows", false}}));
    parts.push_back(Part("TailLight" + s, "Box", TailLampAt(f, side), Vec3(0.3f, 0.16f, 0.05f), kTail,
                         {{"emission", kTailGlow}, {"castShadows", false}}));
    parts.push_back(Part("RearLens" + s, "Box", Vec3(side * (w * 0.5f - 0.12f), RearLampY(f), f.rear - 0.01f), Vec3(0.16f, 0.12f, 0.04f),
                         kAmberLens, {{"castShadows", false}}));
  }
  parts.push_back(Part("LampBar", "Box", Vec3(0.0f, RearLampY(f), f.rear + 0.04f), Vec3(w - 0.1f, 0.22f, 0.08f), kChassis));
  if (look.style == "cabOver") {
    parts.push_back(Part("RoofFairing", "Box", Vec3(0.0f, cab.top + 0.38f, cab.front - f.cab * 0.55f), Vec3(w - 0.14f, 0.7f, f.cab * 0.8f),
                         look.trim));
    // Slightly larger than the cab, so it shows 0.01 proud at the sides and 0.02 at the front, and
    // ends flush at the back.
    parts.push_back(Part("Stripe", "Box", Vec3(0.0f, cab.bottom + 0.35f, cab.front - f.cab * 0.5f + 0.01f), Vec3(w + 0.02f, 0.14f, f.cab + 0.02f),
                         look.trim));
  }
  if (f.tows) AddTractorGear(parts, f, cab);
  else AddBed(parts, f, look, look.style == "stakeBed");
  return Group("Body", parts);
}

// Side is -1 for left and +1 for right. The frame and cab are worked out again from the entry, but
// through the helpers the body uses, so the result fits the drawn lens. Axle count and towing are
// not checked again here.
Vec3 TruckIndicatorPlace(const json& truck, bool front, float side) {
  const TruckFrame f(truck);
  const Look look = ReadLook(truck, kTruckStyles);
  const CabBox cab = CabOf(f, look.style);
  if (front) return Vec3(side * (f.width * 0.5f - 0.1f), FrontLampY(f, cab, look.style), FrontLampZ(f, look.style));
  return Vec3(side * (f.width * 0.5f - 0.12f), RearLampY(f), f.rear - 0.03f);
}

TruckPlaces TruckPlacesOf(const json& truck) {
  const TruckFrame f(truck);
  const Look look = ReadLook(truck, kTruckStyles);
  const CabBox cab = CabOf(f, look.style);
  TruckPlaces places;
  // Index 0 is left and 1 is right in both arrays.
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    places.headlamp[i] = HeadlampAt(f, cab, look.style, side);
    places.tail_lamp[i] = TailLampAt(f, side);
  }
  // The driver sits on the left, eyes a little below the top of the windscreen; the eye is
  // just ahead of the glass, which is opaque from inside.
  const float height = cab.top - cab.bottom;
  // For a cabOver with radius 0.5 the cab runs from y = 1.12 to 3.42, so the eye is at 2.73,
  // inside the windscreen's 2.22 to 3.14.
  places.driver_eye = Vec3(-f.width * 0.22f, cab.bottom + height * 0.7f, cab.front + 0.1f);
  places.cab_top = cab.top;
  places.cab_back = cab.back;
  return places;
}

// Goes by style alone, so every truck but the dropside has twins. It reads the whole look and
// therefore throws on a bad one.
bool TruckHasTwinWheels(const json& truck) { return ReadLook(truck, kTruckStyles).style != "dropside"; }

json TrailerBodyObject(const json& trailer) {
  const Look look = ReadLook(trailer, kTrailerStyles);
  const float length = Num(trailer, "length"), w = Num(trailer, "width"), deck = Num(trailer, "deckHeight");
  const float kingpin = Num(trailer, "kingpin"), r = Num(trailer, "wheelRadius");
  // deckHeight is the top of the main beams, not the floor: the load surface is 0.4 higher. A
  // deckHeight of 1.2 puts the beams at 0.95 to 1.2 and the load at 1.6.
  const float front = length * 0.5f, rear = -length * 0.5f, top = deck + 0.4f;
  json parts = json::array();
  parts.push_back(Part("Deck", "Box", Vec3(0.0f, top - 0.04f, 0.0f), Vec3(w - 0.04f, 0.08f, length - 0.04f), kWood,
                       {{"texture", "wood"}, {"tiling", json::array({2.0f, length * 0.5f})}}));
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0.0f ? "Left" : "Right";
    parts.push_back(Part("SideBeam" + s, "Box", Vec3(side * (w * 0.5f - 0.06f), deck + 0.2f, 0.0f), Vec3(0.12f, 0.32f, length), look.paint,
                         {{"specular", 0.4f}}));
    // The beams sit on the truck's fifth wheel.
    parts.push_back(Part("MainBeam" + s, "Box", Vec3(side * 0.45f, deck - 0.125f, 0.0f), Vec3(0.18f, 0.25f, length - 0.2f), kChassis));
    // Markers sit every 3 m, starting 0.5 behind the front, and the loop's limit keeps the last
    // one more than 0.5 from the rear. A length of 12 gives four, at z = 5.5, 2.5, -0.5 and -3.5.
    for (int i = 0; i * 3.0f < length - 1.0f; ++i)
      parts.push_back(Part("Marker" + s + std::to_string(i + 1), "Box",
                           Vec3(side * (w * 0.5f + 0.005f), deck + 0.2f, front - 0.5f - 3.0f * static_cast<float>(i)),
                           Vec3(0.02f, 0.08f, 0.12f), kAmberLens, {{"emission", kAmberGlow}, {"castShadows", false}}));
    parts.push_back(Part("TailLight" + s, "Box", Vec3(side * (w * 0.5f - 0.3f), deck + 0.2f, rear - 0.02f), Vec3(0.34f, 0.16f, 0.05f), kTail,
                         {{"emission", kTailGlow}, {"castShadows", false}}));
    // Only the fixed upper leg, from y = 0.45 to the underside of the main beams. The lower end is
    // in TrailerStandingObject and repeats the same 0.8 and kingpin - 1.3, so move both together.
    parts.push_back(Part("LandingLeg" + s, "Box", Vec3(side * 0.8f, (deck - 0.25f + 0.45f) * 0.5f, kingpin - 1.3f),
                         Vec3(0.14f, deck - 0.25f - 0.45f, 0.14f), kChassis));
  }
  parts.push_back(Part("FrontBeam", "Box", Vec3(0.0f, deck + 0.2f, front - 0.06f), Vec3(w, 0.32f, 0.12f), look.paint));
  parts.push_back(Part("RearBeam", "Box", Vec3(0.0f, deck + 0.2f, rear + 0.06f), Vec3(w, 0.32f, 0.12f), look.paint));
  // Every trailer style gets this headboard; a flatbed has no other wall.
  parts.push_back(Wall("Headboard", Vec3(0.0f, top + 0.6f, front - 0.1f), Vec3(w, 1.2f, 0.1f), look.paint, {{"specular", 0.4f}}));
  parts.push_back(Part("LegBrace", "Box", Vec3(0.0f, 0.95f, kingpin - 1.3f), Vec3(1.6f, 0.08f, 0.08f), kChassis));
  parts.push_back(Part("RearBumper", "Box", Vec3(0.0f, 0.55f, rear + 0.15f), Vec3(w - 0.3f, 0.14f, 0.12f), kChassis));
  for (float side : {-1.0f, 1.0f})
    parts.push_back(Part(side < 0.0f ? "BumperHangerLeft" : "BumperHangerRight", "Box", Vec3(side * 0.7f, (0.55f + deck) * 0.5f, rear + 0.15f),
                         Vec3(0.08f, deck - 0.55f, 0.08f), kChassis));

  // Axles must be listed front first with at least one entry, as the mudguard runs from the first
  // to the last.
  const auto& axles = trailer.at("axles");
  const float axle_front = axles.front().get<float>() + r + 0.12f, axle_back = axles.back().get<float>() - r - 0.12f;
  for (float side : {-1.0f, 1.0f})
    parts.push_back(Part(side < 0.0f ? "MudguardLeft" : "MudguardRight", "Box",
                         Vec3(side * (w * 0.5f - 0.5f), 2.0f * r + 0.2f, (axle_front + axle_back) * 0.5f), Vec3(0.82f, 0.06f, axle_front - axle_back),
                         kChassis));

  if (look.style == "stake") {
    // A length of 12 gives round(7.73) + 1 = 9 posts, from z = 5.7 to -5.7 and 1.425 apart.
    const int posts = static_cast<int>(std::round((length - 0.4f) / 1.5f)) + 1;
    for (float side : {-1.0f, 1.0f})
      for (int i = 0; i < posts; ++i) {
        const float z = front - 0.3f - (length - 0.6f) * static_cast<float>(i) / static_cast<float>(posts - 1);
        parts.push_back(Wall(std::string(side < 0.0f ? "StakeLeft" : "StakeRight") + std::to_string(i + 1),
                             Vec3(side * (w * 0.5f - 0.05f), top + 0.45f, z), Vec3(0.1f, 0.9f, 0.1f), kChassis));
      }
  } else if (look.style == "lowSide") {
    // The side boards run back into the tailboard, leaving no gap at the rear corners.
    for (float side : {-1.0f, 1.0f})
      parts.push_back(Wall(side < 0.0f ? "SideBoardLeft" : "SideBoardRight", Vec3(side * (w * 0.5f - 0.03f), top + 0.22f, -0.1f),
                           Vec3(0.06f, 0.45f, length - 0.3f), look.trim));
    parts.push_back(Wall("TailBoard", Vec3(0.0f, top + 0.22f, rear + 0.03f), Vec3(w, 0.45f, 0.06f), look.trim));
  }
  return Group("Body", parts);
}

// The parts by which a trailer touches the ground, its wheels and leg ends, as a group apart from
// "Body". The tyres here are plain meshes with no collider.
json TrailerStandingObject(const json& trailer) {
  const float w = Num(trailer, "width"), kingpin = Num(trailer, "kingpin"), r = Num(trailer, "wheelRadius");
  const float track = w * 0.5f - 0.3f;
  json children = json::array();
  // Numbering runs left then right, axle by axle: Tyre1 and Tyre2 are the first axle, Tyre3 is the
  // left of the second.
  int index = 0;
  for (const auto& axle : trailer.at("axles"))
    for (float side : {-1.0f, 1.0f}) {
      json tyre = Group("Tyre" + std::to_string(++index), WheelMeshes(r, true, side), Vec3(side * track, r, axle.get<float>()));
      children.push_back(std::move(tyre));
    }
  // The foot reaches up to y = 0.47, 0.02 into the leg above it, so the joint shows no gap. The
  // pad lies flat on the ground.
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0.0f ? "Left" : "Right";
    children.push_back(Part("LegFoot" + s, "Box", Vec3(side * 0.8f, 0.25f, kingpin - 1.3f), Vec3(0.1f, 0.44f, 0.1f), kChassis));
    children.push_back(Part("LegPad" + s, "Box", Vec3(side * 0.8f, 0.025f, kingpin - 1.3f), Vec3(0.32f, 0.05f, 0.32f), kChassis));
  }
  return Group("Standing", children);
}

// Returns a bare list of parts around the wheel's centre, for the caller to hang under its own
// object. Side matters only for twins, where it tells which way is inward.
json WheelMeshes(float radius, bool twin, float side) {
  const float width = twin ? 0.36f : 0.4f, d = 2.0f * radius;
  json parts = json::array();
  // Cylinders stand along y; a quarter turn about z lays them along the axle.
  const Vec3 along_axle(0.0f, 0.0f, 90.0f);
  parts.push_back(Part("Tyre", "Cylinder", Vec3(0.0f), Vec3(d, width, d), kTyre, {{"specular", 0.05f}, {"segments", 20}}, along_axle));
  parts.push_back(Part("Rim", "Cylinder", Vec3(0.0f), Vec3(d * 0.6f, width + 0.02f, d * 0.6f), kRim, {{"specular", 0.6f}, {"segments", 16}},
                       along_axle));
  float inner = 0.0f;
  if (twin) {
    // The second tyre goes towards the vehicle's middle, 0.38 from the first: a left wheel (side
    // -1) has it at x = +0.38. The origin stays in the outer tyre.
    inner = -side * (width + 0.02f);
    parts.push_back(Part("InnerTyre", "Cylinder", Vec3(inner, 0.0f, 0.0f), Vec3(d, width, d), kTyre, {{"specular", 0.05f}, {"segments", 20}},
                         along_axle));
  }
  // A cross on the hub, so the eye sees the wheel turn.
  const float span = std::abs(inner) + width + 0.04f;
  // Centred between the tyres and 0.02 longer at each end, so the cross shows on both faces. For
  // twins the span is 0.38 + 0.36 + 0.04 = 0.78.
  parts.push_back(Part("HubBarUp", "Box", Vec3(inner * 0.5f, 0.0f, 0.0f), Vec3(span, d * 0.56f, 0.09f), kHubCross));
  parts.push_back(Part("HubBarAcross", "Box", Vec3(inner * 0.5f, 0.0f, 0.0f), Vec3(span, 0.09f, d * 0.56f), kHubCross));
  return parts;
}

// A component, not an object: the caller attaches it and sets the position. The box is larger than
// the body's amber lens (0.16 by 0.12 by 0.04) on every axis, so it hides the lens when centred at
// TruckIndicatorPlace.
json IndicatorGlow() {
  return json{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"size", V(Vec3(0.2f, 0.15f, 0.06f))},
              {"color", kAmberGlow}, {"emission", Rgba(1.0f, 0.6f, 0.1f)}, {"castShadows", false}};
}

}  // namespace rigs
