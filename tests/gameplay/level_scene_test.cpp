// The level scene as committed: every list LevelManager reads is filled, every layout of every
// mode opens with its environment, rig and reward, and its content fits the rules: a zone with
// its ParkingPoint at the end of a route that keeps clear of hurdles and water and passes
// through its gates and rock-slide triggers. Hidden content costs nothing; the city's cars
// drive only in the city and brake for what stands ahead; walkers patrol their crossings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "game/game_setup.h"
#include "game/level_session.h"
#include "gameplay/game_play.h"
#include "gameplay/level_manager.h"
#include "gameplay/play_ui.h"
#include "gameplay/traffic_car.h"
#include "gameplay/water_particle.h"
#include "platform/animation/animator.h"
#include "platform/engine/enable_actions.h"
#include "platform/engine/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_effect.h"
#include "platform/render/terrain.h"
#include "support/test_support.h"

using platform::SceneObject;
using platform::Vec3;

namespace {

// The order matters: EveryLevelOpensWithItsLayoutRigAndReward indexes its environment paths by
// position in this array, so a mode moved here must move there too.
constexpr LevelMode kModes[] = {LevelMode::Hill, LevelMode::Offroad, LevelMode::City, LevelMode::Parking};

// Pads the number to two digits to match the scene's object names: level 7 ends in "07", level 12
// in "12".
std::string LayoutName(LevelMode mode, int level) {
  return std::string(ModeName(mode)) + (level < 10 ? "0" : "") + std::to_string(level);
}

std::string LayoutPath(LevelMode mode, int level) {
  return "/Levels/" + std::string(ModeName(mode)) + "/" + LayoutName(mode, level);
}

// Visits the object itself first, then its children depth first. It never looks at the active
// state, which the layout checks rely on: they open one level and inspect the layouts of all the
// others while those are hidden.
void Walk(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
  visit(o);
  for (auto* child : o.Children()) Walk(*child, visit);
}

// The root is tested along with everything below it, and the result keeps the order of Walk,
// parents before children.
std::vector<SceneObject*> Tagged(SceneObject& root, const std::string& tag) {
  std::vector<SceneObject*> out;
  Walk(root, [&](SceneObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
  });
  return out;
}

// Height is left out, so a point on a slope or a marker set slightly above the road is compared by
// its place on the map alone.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether a world point lies inside a box collider's volume, grown by margin metres.
bool Inside(const platform::BoxCollider& box, const Vec3& world, float margin = 0.0f) {
  // The point is taken into the box's own space, so a turned box is tested along its own sides.
  // The margin widens every half size, height included: a box 4 wide with margin 1.5 reaches 3.5
  // from its centre. A point exactly on the face counts as inside.
  const Vec3 local = box.Object().InverseTransformPoint(world) - box.Center();
  const Vec3 half = 0.5f * box.Size() + Vec3(margin);
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

// Horizontal distance from a point to a collider's outline (boxes exactly, round shapes by
// their radius), for what the rig's path must keep clear of.
float Clearance(const platform::Collider& c, const Vec3& world) {
  if (auto* box = dynamic_cast<const platform::BoxCollider*>(&c)) {
    // Only x and z count here. With half sizes 1 and 2, a local point at x 4, z 6 is 3 and 4
    // beyond the sides, so the distance is 5. A point over or within the box gives 0, since both
    // differences are clamped.
    Vec3 local = box->Object().InverseTransformPoint(world) - box->Center();
    const Vec3 half = 0.5f * box->Size();
    const float dx = std::max(std::abs(local.x) - half.x, 0.0f), dz = std::max(std::abs(local.z) - half.z, 0.0f);
    return std::hypot(dx, dz);
  }
  const Vec3 centre = c.Object().TransformPoint(c.Center());
  // Used for a shape that is neither a box, a sphere nor an axial collider.
  float radius = 0.5f;
  if (auto* sphere = dynamic_cast<const platform::SphereCollider*>(&c)) radius = sphere->Radius();
  if (auto* axial = dynamic_cast<const platform::AxialCollider*>(&c)) {
    radius = axial->Radius();
    // A log lies across the way: its length counts, along its own axis.
    const Vec3 local = c.Object().InverseTransformPoint(world) - c.Center();
    // Only the X axis takes this path; an axial collider along another axis is measured as a
    // circle round its centre. For height 4 and radius 0.5, a local point at x 5, z 4 is 3 beyond
    // the half length and 4 to the side, so 5 less the radius gives 4.5.
    if (axial->Direction() == platform::Axis::X)
      return std::max(std::hypot(std::max(std::abs(local.x) - 0.5f * axial->Height(), 0.0f), local.z) - radius, 0.0f);
  }
  // Clamped at 0, so a point within the radius reads as touching and never as a negative distance.
  return std::max(Flat(centre, world) - radius, 0.0f);
}

// Points every metre along the route, the rig's path.
std::vector<Vec3> RoutePath(SceneObject& layout) {
  std::vector<Vec3> out;
  SceneObject* route = layout.FindChild("Route");
  // A layout without a route gives an empty path, which the layout test turns into a failure by
  // asking for at least two points.
  if (!route) return out;
  const auto points = route->Children();
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec3 a = points[i]->WorldPosition(), b = points[i + 1]->WorldPosition();
    // Rounding up keeps neighbouring points at most a metre apart on the map: a leg of 2.4 m gets
    // 3 steps of 0.8 m. The minimum of 1 keeps two route points at the same place from causing a
    // division by zero below.
    const int steps = std::max(1, static_cast<int>(std::ceil(Flat(a, b))));
    // The end of the leg is left out because the next leg starts with it; height is interpolated
    // along with x and z.
    for (int s = 0; s < steps; ++s) out.push_back(a + (b - a) * (static_cast<float>(s) / steps));
  }
  // The last route point starts no leg, so it is added here. The end-of-route checks depend on it
  // being exactly the final element.
  if (!points.empty()) out.push_back(points.back()->WorldPosition());
  return out;
}

// Reads the amount from the layout's stored enable action without running it, so it works on
// hidden layouts. Only the first action counts, and it must call SetRewardAmount with an int;
// anything else gives -1, which can never pass the growing-rewards check because that starts from
// 0.
int RewardOf(SceneObject& layout) {
  auto* actions = layout.GetComponent<platform::EnableActions>();
  if (!actions || actions->onEnable.Persistent().empty()) return -1;
  const auto& action = actions->onEnable.Persistent().front();
  if (action.method != "SetRewardAmount") return -1;
  const int* amount = std::get_if<int>(&action.arg);
  return amount ? *amount : -1;
}

class LevelScene : public ::testing::Test {
 protected:
  LevelScene() {
    RegisterAllComponents(engine());
    GameSetupOptions setup;
    setup.audio.output = platform::AudioOutput::Loopback;
    setup.audio.make_clips_at_start = false;
    InstallGame(engine(), setup);
  }
  platform::Engine& engine() { return harness_.engine(); }
  // The defaults are a rig that couples: the trailers have attach points for trucks 3 to 5 only.
  // Two frames run after loading, so no test looks at a scene that has not yet been stepped.
  void Open(LevelMode mode, int level, int truck = 3, int trailer = 1) {
    OpenLevel(engine(), LevelChoice{mode, level, truck, trailer, false});
    harness_.Frames(2);
  }
  // Throws instead of returning null, so callers can use the reference directly; the test
  // framework reports the exception, with the missing path, as a failure of that test.
  SceneObject& At(const std::string& path) {
    SceneObject* o = engine().FindByPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  // Needs an opened level first, because the instance is dereferenced without a check.
  LevelManager& Level() { return *LevelManager::Instance(); }
  void Seconds(double s) { harness_.Seconds(s); }

  // The framework builds a new fixture for each test, so every test has its own engine. Within one
  // test, repeated calls to Open go through the same engine.
  testing_support::EngineHarness harness_;
};

TEST_F(LevelScene, EveryListLevelManagerReadsIsFilled) {
  Open(LevelMode::Hill, 1);
  LevelManager& L = Level();
  for (const auto* list : {&L.HillLevels, &L.OffroadLevels, &L.CityLevels, &L.ParkingLevels})
    for (const auto& layout : *list) EXPECT_TRUE(layout);
  // The lists count from 0 and the names from 1: entry 0 must be Truck1. The other tests pick a
  // rig by its number minus one and depend on this.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(L.Trucks[i]->Name(), "Truck" + std::to_string(i + 1));
  const LevelManager::ObjectArray<3>* points[] = {&L.Trailer1AttachPoints, &L.Trailer2AttachPoints,
                                                  &L.Trailer3AttachPoints};
  for (std::size_t t = 0; t < 3; ++t) {
    EXPECT_EQ(L.Trailers[t]->Name(), "Trailer" + std::to_string(t + 1));
    // Each trailer has three points, for trucks 3, 4 and 5, so entry 0 belongs to truck 3. A point
    // must hang directly under its own trailer, which catches one listed under the wrong trailer.
    for (std::size_t k = 0; k < 3; ++k) {
      ASSERT_TRUE((*points[t])[k]);
      EXPECT_EQ((*points[t])[k]->Name(), "ForTruck" + std::to_string(k + 3));
      EXPECT_EQ((*points[t])[k]->Parent(), L.Trailers[t].Get());
      EXPECT_TRUE((*points[t])[k]->CompareTag("Trailer"));
    }
  }
  // Twelve marker lists, fifteen distinct places each.
  for (const auto* list : {&L.FPStartPositionOffroadLevels, &L.TruckStartPositionOffroadLevels,
                           &L.TrailerStartPositionOffroadLevels, &L.FPStartPositionHillLevels,
                           &L.TruckStartPositionHillLevels, &L.TrailerStartPositionHillLevels,
                           &L.FPStartPositionCityLevels, &L.TruckStartPositionCityLevels,
                           &L.TrailerStartPositionCityLevels, &L.FPStartPositionParkingLevels,
                           &L.TruckStartPositionParkingLevels, &L.TrailerStartPositionParkingLevels}) {
    // Comparing addresses finds a marker entered twice: fifteen filled entries with one repeated
    // leave only 14 in the set.
    std::set<SceneObject*> distinct;
    for (const auto& marker : *list) {
      ASSERT_TRUE(marker);
      distinct.insert(marker.Get());
    }
    EXPECT_EQ(distinct.size(), 15u);
  }
  for (const auto* cargo : {&L.Truck1Cargo, &L.Truck2Cargo, &L.Trailer1Cargo, &L.Trailer2Cargo, &L.Trailer3Cargo}) {
    EXPECT_FALSE(cargo->empty());
    for (const auto& load : *cargo) EXPECT_TRUE(load);
  }
  ASSERT_TRUE(L.trn);
  // The layer count equals the number of textures in the snow set and in the green set, so a
  // change to one of these three numbers must be made in all of them.
  EXPECT_EQ(L.trn->LayerCount(), 4);
  EXPECT_EQ(L.SnowTextures.size(), 4u);
  EXPECT_EQ(L.GreenTextures.size(), 4u);
  for (const auto& sky : {L.GreenSky, L.NightSky, L.SnowSky, L.RainSky}) EXPECT_TRUE(sky);
  for (const auto& material : {L.RockMat, L.RoadMat, L.RoadSidesMat}) EXPECT_TRUE(material);
}

// What Parts 4.4 and 4.8 need of a layout, and a route a rig can drive.
TEST_F(LevelScene, EveryLayoutHasItsZoneAndARouteThatKeepsClear) {
  // One opened level is enough, since the layouts of all modes are in the same scene and can be
  // found by path while hidden.
  Open(LevelMode::Hill, 1);
  for (LevelMode mode : kModes) {
    // Reset for each mode, so rewards must rise strictly within a mode but may start low again in
    // the next. Starting at 0 also demands a positive first reward.
    int last_reward = 0;
    for (int level = 1; level <= 15; ++level) {
      SCOPED_TRACE(LayoutName(mode, level));
      SceneObject& layout = At(LayoutPath(mode, level));
      const auto zones = Tagged(layout, "Parking");
      ASSERT_EQ(zones.size(), 1u);
      SceneObject* point = zones[0]->FindChild("ParkingPoint");
      ASSERT_TRUE(point);
      auto* zone = zones[0]->GetComponent<platform::BoxCollider>();
      ASSERT_TRUE(zone && zone->IsTrigger());
      EXPECT_EQ(Tagged(layout, "LevelEnd").size(), 1u);

      const int reward = RewardOf(layout);
      EXPECT_GT(reward, last_reward) << "rewards grow with the level";
      last_reward = reward;

      const std::vector<Vec3> path = RoutePath(layout);
      ASSERT_GE(path.size(), 2u);
      EXPECT_LT(Flat(path.back(), point->WorldPosition()), 1.0f) << "the route ends at the ParkingPoint";
      // The point is raised by half a metre because Inside tests height as well, and a point on
      // the ground could lie just under the bottom of the zone.
      EXPECT_TRUE(Inside(*zone, path.back() + Vec3(0, 0.5f, 0))) << "and inside the zone";
      // The marker lists count from 0, so level 1 uses entry 0. The list has to follow the mode,
      // or the route would be compared with another mode's start.
      const auto& markers = mode == LevelMode::Hill      ? Level().TruckStartPositionHillLevels
                            : mode == LevelMode::Offroad ? Level().TruckStartPositionOffroadLevels
                            : mode == LevelMode::City    ? Level().TruckStartPositionCityLevels
                                                         : Level().TruckStartPositionParkingLevels;
      EXPECT_LT(Flat(path.front(), markers[static_cast<std::size_t>(level - 1)]->WorldPosition()), 3.0f)
          << "the route starts where the truck does";

      for (SceneObject* hurdle : Tagged(layout, "Hurdle")) {
        // A gate's boom lifts for the rig; falling stones are where they land, not where they wait.
        bool moves = false;
        // The search starts at the parent, so the hurdle's own tag or name does not excuse it, and
        // climbs to the scene root, so it may be nested at any depth below the gate or the stones.
        for (SceneObject* up = hurdle->Parent(); up; up = up->Parent())
          moves = moves || up->CompareTag("Gate") || up->Name() == "Stones";
        if (moves) continue;
        // A hurdle can carry several colliders and each solid one is measured on its own; triggers
        // do not block the rig and are skipped.
        for (auto& c : hurdle->Components())
          if (auto* collider = dynamic_cast<platform::Collider*>(c.get()); collider && !collider->IsTrigger()) {
            float nearest = 1e9f;
            for (const Vec3& p : path) nearest = std::min(nearest, Clearance(*collider, p));
            // The distance is taken to points at most a metre apart, so 1.35 m to the nearest one
            // still leaves about 1.25 m to the line between two of them.
            EXPECT_GE(nearest, 1.35f) << hurdle->Path() << " stands in the rig's way";
          }
      }
      for (SceneObject* water : Tagged(layout, "Water"))
        if (auto* box = water->GetComponent<platform::BoxCollider>())
          for (const Vec3& p : path) {
            // Height counts here, so a route over a bridge passes only when it runs more than 1.5
            // m above the top of the water box. The assertion stops at the first wet point instead
            // of reporting every one that follows.
            ASSERT_FALSE(Inside(*box, p, 1.5f)) << "the route runs into " << water->Path();
          }
      for (const char* tag : {"Gate", "LandSliding"})
        for (SceneObject* trigger : Tagged(layout, tag)) {
          auto* box = trigger->GetComponent<platform::BoxCollider>();
          ASSERT_TRUE(box && box->IsTrigger()) << trigger->Path();
          // One path point inside is enough, so a trigger must reach far enough along the route to
          // catch one of the points spaced up to a metre apart.
          EXPECT_TRUE(std::any_of(path.begin(), path.end(), [&](const Vec3& p) { return Inside(*box, p + Vec3(0, 0.5f, 0)); }))
              << "the route misses " << trigger->Path();
        }
      for (SceneObject* g : Tagged(layout, "Gate")) {
        auto* animator = g->GetComponent<platform::Animator>();
        ASSERT_TRUE(animator) << g->Path();
        EXPECT_TRUE(animator->HasParameter("GateOpen"));
      }
      if (!Tagged(layout, "LandSliding").empty()) {
        SceneObject* things = layout.FindChild("LandSlidingThings");
        ASSERT_TRUE(things);
        ASSERT_TRUE(things->FindChild("Stones"));
        EXPECT_FALSE(things->FindChild("Stones")->ActiveSelf()) << "the stones wait hidden";
      }
    }
  }
}

// Every level of every mode opens: its layout and environment shown, everything else hidden,
// the rig on its markers and the reward set.
TEST_F(LevelScene, EveryLevelOpensWithItsLayoutRigAndReward) {
  // Parallel to kModes: Hill and Offroad share one environment, so the same path stands twice.
  const char* environment[] = {"/Environment/HillAndOffroadEnvironment", "/Environment/HillAndOffroadEnvironment",
                               "/Environment/CityEnvironment", "/Environment/ParkingEnvironment"};
  for (std::size_t m = 0; m < 4; ++m)
    for (int level = 1; level <= 15; ++level) {
      const LevelMode mode = kModes[m];
      SCOPED_TRACE(LayoutName(mode, level));
      // The remainders vary the rig with the level: level 1 gets truck 2 and trailer 2, level 5
      // truck 1 and trailer 3. As 5 and 3 share no factor, the fifteen levels of a mode go through
      // each of the fifteen pairs once.
      const int truck = 1 + (level % 5), trailer = 1 + (level % 3);
      Open(mode, level, truck, trailer);
      ASSERT_FALSE(engine().LastSceneError().has_value());
      EXPECT_TRUE(At(LayoutPath(mode, level)).ActiveSelf());
      for (LevelMode other : kModes)
        for (int k = 1; k <= 15; ++k)
          if (other != mode || k != level) {
            // The other 59 layouts must each be switched off themselves, not merely sit under a
            // hidden parent.
            ASSERT_FALSE(At(LayoutPath(other, k)).ActiveSelf());
          }
      EXPECT_TRUE(At(environment[m]).ActiveInHierarchy());
      // The expected amount is read from the layout's stored action, so this shows that the action
      // really ran when the layout was opened.
      EXPECT_EQ(Level().RewardAmount, RewardOf(At(LayoutPath(mode, level))));
      SceneObject& rig = *Level().Trucks[static_cast<std::size_t>(truck - 1)];
      EXPECT_TRUE(rig.ActiveInHierarchy());
      EXPECT_EQ(GamePlay::Instance(), rig.GetComponent<GamePlay>());
    }
}

// Every truck and trailer sprays water from its rear axle once it is in the river: shown by
// the real trigger contact, full at once, and the truck's contact fails the level.
TEST_F(LevelScene, EveryRigSplashesInTheRiver) {
  struct Case {
    int truck, trailer;
    bool trailer_in;  // the trailer driven in, the truck left on the bank
  };
  // All five trucks go in once, then each trailer once. The trailer cases use trucks 3 to 5
  // because the trailers have no attach points for the first two.
  const Case cases[] = {{1, 1, false}, {2, 2, false}, {3, 1, false}, {4, 2, false}, {5, 3, false},
                        {3, 1, true},  {4, 2, true},  {5, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("truck " + std::to_string(c.truck) + ", trailer " + std::to_string(c.trailer) +
                 (c.trailer_in ? ", trailer in" : ", truck in"));
    Open(LevelMode::Offroad, 3, c.truck, c.trailer);
    SceneObject& rig = c.trailer_in ? *Level().Trailers[static_cast<std::size_t>(c.trailer - 1)]
                                    : *Level().Trucks[static_cast<std::size_t>(c.truck - 1)];
    auto* water = rig.GetComponent<WaterParticle>();
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->TireWater.Get(), rig.FindChild("TireWater"));
    SceneObject& splash = *water->TireWater;
    std::vector<platform::ParticleEffect*> sprays;
    // Inactive children are included because the splash is still hidden at this point, and the
    // sprays would otherwise not be found.
    splash.CollectComponentsInChildren(sprays, true);
    EXPECT_EQ(sprays.size(), c.trailer_in ? 1u : 2u) << "a truck's front and rear axles, a trailer's rearmost";
    Seconds(0.5);
    EXPECT_FALSE(splash.ActiveSelf()) << "dry on the road";
    SceneObject& river = At(LayoutPath(LevelMode::Offroad, 3) + "/River016");
    ASSERT_TRUE(river.CompareTag("Water"));
    // Moving the rig into the river leaves it to the physics step to report the contact, so the
    // trigger path itself is tested and not a direct call.
    rig.SetWorldPosition(river.WorldPosition() + Vec3(0.0f, -1.0f, 0.0f));
    harness_.Frames(2);
    EXPECT_TRUE(splash.ActiveSelf());
    // Only two frames have passed, so a spray that filled up slowly could not have reached more
    // than 20 particles.
    for (const auto* spray : sprays) EXPECT_GT(spray->ParticleCount(), 20) << "spray in the very step it drove in";
    EXPECT_EQ(PlayUI::Instance()->LevelFailPanel->ActiveSelf(), !c.trailer_in) << "only the truck in water fails";
  }
}

// Inactive layouts, rigs, environments and traffic register no physics bodies, no colliders
// and no navigation ground; the renderer walks only the active hierarchy.
TEST_F(LevelScene, HiddenContentCostsNothing) {
  Open(LevelMode::City, 15, 5, 3);
  // Counts colliders under every scene root, either in the whole scene or only among active
  // objects, so that both figures come from the same walk.
  auto count = [&](bool include_inactive) {
    std::size_t n = 0;
    for (auto* root : engine().Roots()) {
      std::vector<platform::Collider*> colliders;
      root->CollectComponentsInChildren(colliders, include_inactive);
      n += colliders.size();
    }
    return n;
  };
  const std::size_t active = count(false), all = count(true);
  // More than four times the active count means that over three quarters of all colliders are
  // hidden; 100 active ones would need at least 401 in total.
  EXPECT_GT(all, 4 * active) << "most of the scene is hidden";
  auto& world = *engine().GetSystem<platform::PhysicsWorld>();
  EXPECT_GT(world.ColliderCount(), 0u);
  // An upper bound and not an equality: a collider on an active object may be missing from the
  // physics world, but none may be there beyond the active ones.
  EXPECT_LE(world.ColliderCount(), active) << "only shown colliders are in the physics world";
  for (auto* walkable : engine().FindObjectsOfType<platform::NavWalkable>())
    EXPECT_NE(walkable->Object().Path().find(LayoutPath(LevelMode::City, 15)), std::string::npos)
        << "walkable ground belongs to the shown layout: " << walkable->Object().Path();
}

// A rock slide set off comes to rest beside the route, not on it: the rig that keeps to its
// way gets past.
TEST_F(LevelScene, RockSlidesLandClearOfTheRoute) {
  Open(LevelMode::Hill, 1);
  // Modes and numbers are kept, not object pointers, because the loop below opens the scene again
  // for each slide.
  std::vector<std::pair<LevelMode, int>> slides;
  for (LevelMode mode : kModes)
    for (int level = 1; level <= 15; ++level)
      if (At(LayoutPath(mode, level)).FindChild("LandSlidingThings")) slides.emplace_back(mode, level);
  EXPECT_GE(slides.size(), 5u);
  for (const auto& [mode, level] : slides) {
    SCOPED_TRACE(LayoutName(mode, level));
    Open(mode, level, 1);
    SceneObject& layout = At(LayoutPath(mode, level));
    SceneObject& stones = *layout.FindChild("LandSlidingThings")->FindChild("Stones");
    // The stones are released directly, without driving the truck through the trigger, so the
    // result depends only on where they fall.
    stones.SetActive(true);
    Seconds(8);
    const std::vector<Vec3> path = RoutePath(layout);
    for (SceneObject* stone : stones.Children()) {
      auto* body = stone->GetComponent<platform::RigidBody>();
      if (!body) continue;
      float nearest = 1e9f;
      for (const Vec3& p : path) nearest = std::min(nearest, Flat(p, stone->WorldPosition()));
      // Measured from the stone's own position, with nothing taken off for its size.
      EXPECT_GT(nearest, 2.4f) << stone->Path() << " came to rest on the route";
      // Only vertical speed is limited, so a stone may still turn or creep on the ground but must
      // have landed.
      EXPECT_LT(std::abs(body->Velocity().y), 0.5f) << stone->Path() << " is still falling";
    }
  }
}

TEST_F(LevelScene, CityCarsDriveOnlyInTheCity) {
  Open(LevelMode::Hill, 2);
  EXPECT_FALSE(At("/CityTraffic/Cars").ActiveSelf());
  Open(LevelMode::City, 2);
  ASSERT_TRUE(At("/CityTraffic/Cars").ActiveInHierarchy());
  std::vector<TrafficCar*> cars = engine().FindObjectsOfType<TrafficCar>();
  ASSERT_GE(cars.size(), 8u);
  std::vector<Vec3> before;
  // Kept in the order of the car list, since the loop below compares the two by index.
  for (auto* car : cars) before.push_back(car->Object().WorldPosition());
  Seconds(12);
  float closest = 1e9f;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    // A straight line from start to finish: 20 m in twelve seconds asks for an average of about
    // 1.7 m/s, so a car held up for most of the time fails.
    EXPECT_GT(Flat(before[i], cars[i]->Object().WorldPosition()), 20.0f) << cars[i]->Object().Name() << " drives";
    // Starting at i + 1 compares each pair once and never a car with itself; eight cars make 28
    // pairs.
    for (std::size_t j = i + 1; j < cars.size(); ++j)
      closest = std::min(closest, Flat(cars[i]->Object().WorldPosition(), cars[j]->Object().WorldPosition()));
  }
  EXPECT_GT(closest, 3.0f) << "no two cars meet";
}

// A car brakes for the truck standing in its lane and stops behind it; it drives on once the
// way is clear.
TEST_F(LevelScene, CityCarsStopBehindTheTruck) {
  Open(LevelMode::City, 2, 1);
  auto& car = *At("/CityTraffic/Cars/Car01").GetComponent<TrafficCar>();
  Seconds(1);
  SceneObject& truck = *Level().Trucks[0];
  // Taken from where the car is after a second of driving, so the truck stands ahead of the moving
  // car and not of its starting place.
  const Vec3 ahead = car.Object().WorldPosition() + 16.0f * car.Object().Forward();
  truck.SetWorldPosition(ahead + Vec3(0, 0.3f, 0));
  // Turned the same way as the car, the truck lies lengthwise in the lane. The gap limits below
  // count half its length, and the later move along its right takes it sideways out of the lane.
  truck.SetWorldRotation(car.Object().WorldRotation());
  Seconds(6);
  EXPECT_LT(car.Speed(), 0.05f);
  EXPECT_EQ(car.BlockedBy(), &truck);
  const float gap = Flat(car.Object().WorldPosition(), truck.WorldPosition());
  // The gap runs from centre to centre, so half of each vehicle is taken off, with 7 m for the
  // truck. A car 4 m long must stop beyond 5.5 m; with a stopGap of 3 it must also be nearer than
  // 10.5 m.
  EXPECT_GT(gap, 0.5f * (car.length + 7.0f)) << "it stopped short of the truck";
  EXPECT_LT(gap, 0.5f * (car.length + 7.0f) + car.stopGap + 2.0f) << "and close behind it";
  truck.SetWorldPosition(truck.WorldPosition() + Vec3(0, 0, 0) + 40.0f * truck.Right());
  Seconds(3);
  EXPECT_GT(car.Speed(), 2.0f) << "the way is clear again";
}

TEST_F(LevelScene, WalkersPatrolTheirCrossings) {
  Open(LevelMode::City, 13);
  const auto agents = engine().FindObjectsOfType<platform::NavAgent>();
  ASSERT_GE(agents.size(), 4u);
  // One entry for each agent, in the order of the agent list, holding the smallest distance seen
  // so far; the large start value is replaced by the first sample.
  std::vector<float> nearest_a(agents.size(), 1e9f), nearest_b(agents.size(), 1e9f);
  // Forty samples half a second apart cover 20 seconds, the time each walker has to reach both
  // ends.
  for (int step = 0; step < 40; ++step) {
    Seconds(0.5);
    for (std::size_t i = 0; i < agents.size(); ++i) {
      SceneObject& walker = agents[i]->Object();
      // The patrol points belong to a sibling named after the walker with "Points" added, so
      // renaming one without the other fails here.
      SceneObject* points = walker.Parent()->FindChild(walker.Name() + "Points");
      ASSERT_TRUE(points);
      nearest_a[i] = std::min(nearest_a[i], Flat(walker.WorldPosition(), points->FindChild("A")->WorldPosition()));
      nearest_b[i] = std::min(nearest_b[i], Flat(walker.WorldPosition(), points->FindChild("B")->WorldPosition()));
    }
  }
  // Both ends are required, so a walker that stands at one end or turns back halfway fails.
  for (std::size_t i = 0; i < agents.size(); ++i) {
    EXPECT_LT(nearest_a[i], 1.0f) << agents[i]->Object().Path();
    EXPECT_LT(nearest_b[i], 1.0f) << agents[i]->Object().Path() << " crossed the street";
  }
}

}  // namespace
