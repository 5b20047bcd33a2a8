// The walker's body in the world: ground, walls, ledges, slopes, gravity, bodies and moving decks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/scene_object.h"
#include "walker_fixture.h"

namespace walker_test {
namespace {

using namespace platform;

class Motion : public ::testing::Test, public WalkerWorld {};

TEST_F(Motion, WalksOnFlatGroundAtItsSpeed) {
  Floor();
  auto& walker = Walker(Vec3(0.0f));
  Steps(5);
  EXPECT_TRUE(walker.Grounded());
  Walk(Vec3(0.0f, 0.0f, 1.0f), 2.0);
  // 4 m/s, less the first 0.13 s of speeding up.
  EXPECT_NEAR(Feet().z, 7.75f, 0.15f);
  EXPECT_NEAR(Feet().x, 0.0f, 1e-3f);
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  EXPECT_TRUE(walker.Grounded());
  // And stops within a few steps once nothing pushes it.
  Seconds(0.5);
  const Vec3 stopped = Feet();
  Seconds(1.0);
  EXPECT_LT(glm::length(Feet() - stopped), 1e-4f);
}

TEST_F(Motion, FallsWithGravityAndLands) {
  Floor();
  auto& walker = Walker(Vec3(0.0f, 5.0f, 0.0f));
  Steps(1);
  EXPECT_FALSE(walker.Grounded());
  Steps(24);
  // 0.5 s at 9.81 m/s², stepped at 50 Hz: v = g t, and 25 steps fall g dt² (1 + 2 + ... + 25).
  // What is drawn lags the last step by a fraction of a step.
  EXPECT_NEAR(walker.Velocity().y, -9.81f * 0.5f, 0.01f);
  const float dt2g = 9.81f * 0.02f * 0.02f;
  EXPECT_GE(5.0f - Feet().y, dt2g * (24 * 25 / 2) - 0.001f);
  EXPECT_LE(5.0f - Feet().y, dt2g * (25 * 26 / 2) + 0.001f);
  Seconds(1.5);
  EXPECT_TRUE(walker.Grounded());
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  EXPECT_EQ(walker.Velocity().y, 0.0f);
}

TEST_F(Motion, AWallStopsItAndItSlidesAlongTheWall) {
  Floor();
  StaticBox("Wall", Vec3(0.0f, 1.0f, 3.0f), Vec3(20.0f, 2.0f, 0.4f));
  Walker(Vec3(0.0f));
  // Straight into it: stops a radius and the skin short of its face (z = 2.8).
  Walk(Vec3(0.0f, 0.0f, 1.0f), 2.0);
  EXPECT_NEAR(Feet().z, 2.8f - 0.3f - 0.02f, 0.02f);
  // Slanting into it: slides along at the part of its speed along the wall (2.8 m/s), once
  // it has picked that up from a standstill.
  const float x0 = Feet().x;
  Walk(glm::normalize(Vec3(1.0f, 0.0f, 1.0f)), 2.0);
  EXPECT_NEAR(Feet().z, 2.8f - 0.3f - 0.02f, 0.02f);
  EXPECT_NEAR(Feet().x - x0, 4.0f * 0.7071f * 2.0f - 0.25f, 0.15f);
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
}

struct Ledge {
  const char* name;
  float height;
  bool climbs;
};

class Ledges : public ::testing::TestWithParam<Ledge>, public WalkerWorld {};

TEST_P(Ledges, WalksUpLowLedgesButNotHighOnes) {
  const Ledge& ledge = GetParam();
  Floor();
  // A block whose face is at z = 2, deep enough to walk onto.
  StaticBox("Block", Vec3(0.0f, ledge.height * 0.5f, 7.0f), Vec3(6.0f, ledge.height, 10.0f));
  auto& walker = Walker(Vec3(0.0f));
  Walk(Vec3(0.0f, 0.0f, 1.0f), 2.0);
  if (ledge.climbs) {
    EXPECT_GT(Feet().z, 4.0f);
    EXPECT_NEAR(Feet().y, ledge.height, 0.03f);
    EXPECT_TRUE(walker.Grounded());
  } else {
    EXPECT_NEAR(Feet().z, 2.0f - 0.3f - 0.02f, 0.02f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, Ledges,
                         ::testing::Values(Ledge{"Kerb10cm", 0.1f, true}, Ledge{"Step30cm", 0.3f, true},
                                           Ledge{"Wall60cm", 0.6f, false}, Ledge{"Wall1m", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, WalksDownAStepAndOffAHighLedge) {
  // A 0.3 m step is walked down; off a 2 m ledge it falls.
  StaticBox("Upper", Vec3(0.0f, -0.5f + 2.0f, -5.0f), Vec3(10.0f, 1.0f, 10.0f));   // top y 2, ends at z 0
  StaticBox("Middle", Vec3(0.0f, -0.5f + 1.7f, 2.5f), Vec3(10.0f, 1.0f, 5.0f));    // top y 1.7, z 0..5
  StaticBox("Lower", Vec3(0.0f, -0.5f, 20.0f), Vec3(10.0f, 1.0f, 30.0f));          // top y 0, from z 5
  auto& walker = Walker(Vec3(0.0f, 2.0f, -2.0f));
  Steps(3);
  std::vector<bool> grounded;
  walker.SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  float lowest_on_middle = 10.0f;
  for (int i = 0; i < 110; ++i) {
    Steps(1);
    grounded.push_back(walker.Grounded());
    if (Feet().z > 0.6f && Feet().z < 4.4f) lowest_on_middle = std::min(lowest_on_middle, Feet().y);
  }
  walker.ClearMoveOverride();
  // Down the step it never leaves the ground; off the 1.7 m ledge it does, then lands.
  EXPECT_NEAR(lowest_on_middle, 1.7f, 0.03f);
  EXPECT_TRUE(std::find(grounded.begin(), grounded.end(), false) != grounded.end());
  Seconds(1.5);
  EXPECT_TRUE(walker.Grounded());
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  EXPECT_GT(Feet().z, 5.0f);
}

// How high the capsule's lowest point stands above a slope it rests on: its round bottom
// touches the slope uphill of that point, and the skin keeps it off.
float RestingHeight(float degrees) {
  const float c = std::cos(glm::radians(degrees));
  return 0.3f * (1.0f / c - 1.0f) + 0.02f / c;
}

TEST_F(Motion, StandsStillOnAGentleSlope) {
  Floor();
  Ramp(30.0f);
  auto& walker = Walker(Vec3(0.0f, RampHeight(30.0f, 5.0f) + 0.1f, 5.0f));
  Seconds(0.5);
  ASSERT_TRUE(walker.Grounded());
  const Vec3 settled = Feet();
  EXPECT_NEAR(settled.y, RampHeight(30.0f, 5.0f) + RestingHeight(30.0f), 0.01f);
  Seconds(3.0);
  EXPECT_LT(glm::length(Feet() - settled), 1e-3f);
}

TEST_F(Motion, WalksDownASlopeWithoutLeavingIt) {
  Floor();
  Ramp(30.0f);
  auto& walker = Walker(Vec3(0.0f, RampHeight(30.0f, 15.0f) + 0.1f, 15.0f), 180.0f);
  Seconds(0.3);
  walker.SetMoveOverride(Vec3(0.0f, 0.0f, -1.0f));
  float worst = 0.0f;
  int airborne = 0;
  for (int i = 0; i < 250 && Feet().z > 1.0f; ++i) {
    Steps(1);
    airborne += !walker.Grounded();
    worst = std::max(worst, Feet().y - RampHeight(30.0f, Feet().z) - RestingHeight(30.0f));
  }
  EXPECT_LT(Feet().z, 1.0f);
  EXPECT_EQ(airborne, 0);
  EXPECT_LT(worst, 0.01f) << "it hopped off the slope";
}

TEST(MotionOnRamps, WalksUpAGentleSlopeButNotASteepOne) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{25.0f, true}, Case{60.0f, false}}) {
    SCOPED_TRACE(c.degrees);
    WalkerWorld f;
    f.Floor();
    f.Ramp(c.degrees);
    f.Walker(Vec3(0.0f, 0.0f, -2.0f));
    f.Walk(Vec3(0.0f, 0.0f, 1.0f), 3.0);
    if (c.climbs) {
      EXPECT_GT(f.Feet().z, 6.0f);
      EXPECT_NEAR(f.Feet().y, WalkerWorld::RampHeight(c.degrees, f.Feet().z) + RestingHeight(c.degrees), 0.02f);
    } else {
      EXPECT_LT(f.Feet().y, 0.5f);
      EXPECT_LT(f.Feet().z, 0.5f);
    }
  }
}

TEST_F(Motion, WalksAcrossRollingTerrainOnItsSurface) {
  // 60 m of gentle hills, up to 3 m high, from the origin.
  auto& hills = GetEngine().CreateObject("Hills");
  constexpr int kSamples = 61;
  std::vector<float> heights;
  for (int z = 0; z < kSamples; ++z)
    for (int x = 0; x < kSamples; ++x)
      heights.push_back(0.5f + 0.25f * std::sin(x * 0.3f) + 0.25f * std::cos(z * 0.23f));
  auto& terrain = hills.AddComponent<TerrainCollider>();
  terrain.SetHeights(kSamples, kSamples, heights, Vec3(60.0f, 3.0f, 60.0f));
  auto& walker = Walker(Vec3(30.0f, terrain.HeightAt(30.0f, 5.0f) + 0.5f, 5.0f));
  Seconds(0.5);
  walker.SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  float lowest = 1e9f;
  int airborne = 0;
  for (int i = 0; i < 700 && Feet().z < 50.0f; ++i) {
    Steps(1);
    lowest = std::min(lowest, Feet().y - terrain.HeightAt(Feet().x, Feet().z));
    airborne += !walker.Grounded();
  }
  EXPECT_GE(Feet().z, 50.0f);
  EXPECT_GT(lowest, -0.02f) << "it sank into the ground";
  EXPECT_LT(airborne, 10);
}

TEST_F(Motion, ABodyInTheWayIsNeitherEnteredNorPushed) {
  Floor();
  // A parked truck: a heavy dynamic body of two boxes.
  auto& truck = GetEngine().CreateObject("Truck");
  truck.SetWorldPosition(Vec3(0.0f, 0.0f, 5.0f));
  truck.AddComponent<RigidBody>().SetMass(8000.0f);
  auto& chassis = GetEngine().CreateObject("Chassis", &truck);
  chassis.SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
  chassis.AddComponent<BoxCollider>().SetSize(Vec3(2.5f, 1.6f, 8.0f));
  // And a light crate beside it.
  auto& crate = GetEngine().CreateObject("Crate");
  crate.SetWorldPosition(Vec3(4.0f, 0.5f, 5.0f));
  crate.AddComponent<RigidBody>().SetMass(5.0f);
  crate.AddComponent<BoxCollider>().SetSize(Vec3(1.0f));
  Seconds(1.0);  // both settle
  const Vec3 truck_at = truck.WorldPosition(), crate_at = crate.WorldPosition();

  // The chassis spans z 1 to 9.
  Walker(Vec3(0.0f));
  Walk(Vec3(0.0f, 0.0f, 1.0f), 2.0);
  EXPECT_NEAR(Feet().z, 1.0f - 0.3f - 0.02f, 0.02f);
  EXPECT_LT(glm::length(truck.WorldPosition() - truck_at), 0.01f);

  WalkerObject().SetWorldPosition(Vec3(4.0f, 0.0f, 0.0f));
  Walk(Vec3(0.0f, 0.0f, 1.0f), 2.0);
  EXPECT_NEAR(Feet().z, 4.5f - 0.3f - 0.02f, 0.02f);
  EXPECT_LT(glm::length(crate.WorldPosition() - crate_at), 0.01f);
}

// Moves its kinematic object each physics step: along +X, turning about +Y.
class Carrier : public Component {
 public:
  Vec3 velocity{1.0f, 0.0f, 0.0f};
  float turn_degrees_per_second = 20.0f;
  void FixedUpdate() override {
    const float dt = Time().DeltaTime();
    SceneObject& o = Object();
    o.SetWorldPosition(o.WorldPosition() + velocity * dt);
    o.SetWorldRotation(glm::angleAxis(glm::radians(turn_degrees_per_second * dt), Vec3(0, 1, 0)) * o.WorldRotation());
  }
};

TEST_F(Motion, RidesAMovingTurningDeckWithoutJitter) {
  Floor();
  auto& deck = GetEngine().CreateObject("Deck");
  deck.SetWorldPosition(Vec3(0.0f, 0.5f, 0.0f));
  deck.AddComponent<RigidBody>().SetKinematic(true);
  deck.AddComponent<BoxCollider>().SetSize(Vec3(8.0f, 0.4f, 8.0f));  // top at 0.7
  auto& walker = Walker(Vec3(1.5f, 0.7f, 1.0f), 30.0f);
  Seconds(0.5);
  ASSERT_TRUE(walker.Grounded());
  ASSERT_EQ(walker.Ground(), &deck);
  deck.AddComponent<Carrier>();
  Steps(2);
  const Vec3 local = deck.InverseTransformPoint(Feet());
  const float yaw_on_deck = walker.Yaw() - ToEulerDegrees(deck.WorldRotation()).y;
  float height_low = 1e9f, height_high = -1e9f, drift = 0.0f;
  for (int i = 0; i < 150; ++i) {
    Steps(1);
    const Vec3 now = deck.InverseTransformPoint(Feet());
    drift = std::max(drift, glm::length(Vec2(now.x - local.x, now.z - local.z)));
    height_low = std::min(height_low, now.y);
    height_high = std::max(height_high, now.y);
  }
  // 3 m travelled and 60 degrees turned, standing still on the deck.
  EXPECT_GT(deck.WorldPosition().x, 2.9f);
  EXPECT_LT(drift, 0.005f);
  EXPECT_LT(height_high - height_low, 0.002f);
  EXPECT_NEAR(walker.Yaw() - ToEulerDegrees(deck.WorldRotation()).y, yaw_on_deck, 0.1f);
  EXPECT_TRUE(walker.Grounded());
}

TEST_F(Motion, TriggerVolumesSeeTheWalker) {
  Floor();
  struct Log : Component {
    int enters = 0, exits = 0;
    void OnTriggerEnter(const ContactEvent&) override { ++enters; }
    void OnTriggerExit(const ContactEvent&) override { ++exits; }
  };
  auto& zone = StaticBox("Zone", Vec3(0.0f, 1.0f, 4.0f), Vec3(4.0f, 2.0f, 2.0f));
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  Walker(Vec3(0.0f));
  auto& log = WalkerObject().AddComponent<Log>();
  Walk(Vec3(0.0f, 0.0f, 1.0f), 1.0);  // into it
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.exits, 0);
  Walk(Vec3(0.0f, 0.0f, 1.0f), 1.5);  // through it: triggers do not block
  EXPECT_GT(Feet().z, 6.0f);
  EXPECT_EQ(log.enters, 1);
  EXPECT_EQ(log.exits, 1);
}

TEST_F(Motion, MovesEveryFrameBetweenPhysicsSteps) {
  Floor();
  Walker(Vec3(0.0f));
  Walk(Vec3(0.0f, 0.0f, 1.0f), 0.5);
  walker->SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  std::vector<float> steps;
  float last = Feet().z;
  for (int i = 0; i < 30; ++i) {
    harness.Frames(1);
    steps.push_back(Feet().z - last);
    last = Feet().z;
  }
  // 60 frames over 50 physics steps a second: every frame moves, by about 4 m/s over 60.
  for (float d : steps) EXPECT_NEAR(d, 4.0f / 60.0f, 0.015f);
}

TEST_F(Motion, MovingItByHandPutsItThere) {
  Floor();
  auto& walker = Walker(Vec3(0.0f));
  walker.SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  Seconds(0.5);
  WalkerObject().SetWorldPosition(Vec3(20.0f, 3.0f, -10.0f));
  WalkerObject().SetWorldRotation(EulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
  walker.ClearMoveOverride();
  Steps(1);
  EXPECT_NEAR(Feet().x, 20.0f, 1e-3f);
  EXPECT_NEAR(Feet().z, -10.0f, 1e-3f);
  harness.Frames(1);
  EXPECT_NEAR(walker.Yaw(), 90.0f, 0.01f);
  Seconds(1.5);
  EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
  EXPECT_NEAR(Feet().x, 20.0f, 1e-3f);
}

TEST_F(Motion, StandsStillWhileTimeStandsStill) {
  Floor();
  auto& walker = Walker(Vec3(0.0f));
  walker.SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  Seconds(0.5);
  GetEngine().Time().SetTimeScale(0.0f);
  const Vec3 at = Feet();
  Seconds(1.0);
  EXPECT_EQ(Feet(), at);
  GetEngine().Time().SetTimeScale(1.0f);
  Seconds(0.5);
  EXPECT_GT(Feet().z, at.z + 1.5f);
}

TEST_F(Motion, AWalkerWithoutItsBodyOrCapsuleSaysSoAndStandsStill) {
  Floor();
  auto& o = GetEngine().CreateObject("Loose");
  auto& walker = o.AddComponent<FirstPersonWalker>();
  walker.SetMoveOverride(Vec3(0.0f, 0.0f, 1.0f));
  Seconds(0.5);
  EXPECT_EQ(o.WorldPosition(), Vec3(0.0f));
  EXPECT_TRUE(GetEngine().Log().Contains(
      "error: /Loose: FirstPersonWalker needs a kinematic RigidBody and an upright (Y) CapsuleCollider on the same "
      "object; it stands still"));
}

}  // namespace
}  // namespace walker_test
