// Rigid bodies: gravity, constraints, kinematic motion, hand moves, reparenting, collisions,
// drawing between steps.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace physics_test {
namespace {

using platform::BodyConstraints;
using platform::Vec3;

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, FallsAndRestsOnTheFloor) {
  Floor();
  auto& crate = Object("Crate", Vec3(0.0f, 3.0f, 0.0f));
  Body(crate, 5.0f);
  Box(crate, Vec3(1.0f));
  // 150 steps of 20 ms are 3 s, enough to fall and settle. The centre of a 1 m box then rests half
  // a metre above the floor.
  Steps(150);
  EXPECT_NEAR(crate.WorldPosition().y, 0.5f, 0.05f);
}

// The constraint bits and starting velocities of one case, followed by what is expected: movement
// along x, falling, and turning.
struct FreezeCase {
  const char* name;
  unsigned bits;
  Vec3 velocity;
  Vec3 angular;
  bool movesX, fallsY, turns;
};

class Freezing : public Bodies, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Freezing, HoldsTheFrozenAxesOnly) {
  const auto& c = GetParam();
  auto& crate = Object("Crate", Vec3(0.0f, 10.0f, 0.0f));
  auto& body = Body(crate, 5.0f);
  Box(crate, Vec3(1.0f));
  body.SetConstraints(BodyConstraints{c.bits});
  Steps(1);
  body.SetVelocity(c.velocity);
  body.SetAngularVelocity(c.angular);
  // 25 steps are 0.5 s. Unhindered, 2 m/s covers 1 m and 2 rad/s turns 1 rad, well past the
  // thresholds of 0.5 and 0.2 below, while a frozen axis stays well short of them.
  Steps(25);
  const Vec3 p = crate.WorldPosition();
  EXPECT_EQ(p.x > 0.5f, c.movesX);
  EXPECT_EQ(p.y < 9.5f, c.fallsY);
  EXPECT_EQ(std::abs(glm::angle(crate.WorldRotation())) > 0.2f, c.turns);
}

// The "PositionY" case starts without spin, so it expects no turning although rotation is left
// free.
INSTANTIATE_TEST_SUITE_P(
    Constraints, Freezing,
    ::testing::Values(FreezeCase{"None", 0, Vec3(2, 0, 0), Vec3(0, 2, 0), true, true, true},
                      FreezeCase{"All", BodyConstraints::FreezeAll, Vec3(2, 0, 0), Vec3(0, 2, 0), false, false, false},
                      FreezeCase{"PositionY", BodyConstraints::FreezePositionY, Vec3(2, 0, 0), Vec3(0, 0, 0), true,
                                 false, false},
                      FreezeCase{"Rotation", BodyConstraints::FreezeRotation, Vec3(2, 0, 0), Vec3(0, 2, 0), true,
                                 true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, UnfreezingLetsAHeldBodyGo) {
  auto& trailer = Object("Trailer", Vec3(0.0f, 10.0f, 0.0f));
  auto& body = Body(trailer, 500.0f);
  Box(trailer, Vec3(2.0f, 1.0f, 6.0f));
  body.SetConstraints(BodyConstraints::All());
  Steps(100);  // long enough for Bullet to put it to sleep
  // Compared exactly, because a fully frozen body may not drift at all, not even by rounding.
  EXPECT_EQ(trailer.WorldPosition().y, 10.0f);
  // Bullet does not move a sleeping body, so lifting the constraints must also wake it. Otherwise
  // it would go on hanging in the air.
  body.SetConstraints(BodyConstraints::None());
  Steps(10);
  EXPECT_LT(trailer.WorldPosition().y, 9.9f);
}

TEST_F(Bodies, AFrozenBodyIsAWallToOthers) {
  auto& wall = Object("Wall", Vec3(0.0f, 0.0f, 0.0f));
  auto& held = Body(wall, 1.0f, false);
  Box(wall, Vec3(1.0f, 4.0f, 4.0f));
  held.SetConstraints(BodyConstraints::All());
  auto& ball = Object("Ball", Vec3(-3.0f, 0.0f, 0.0f));
  auto& body = Body(ball, 50.0f, false);
  ball.AddComponent<platform::SphereCollider>().SetRadius(0.5f);
  body.SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
  Steps(50);
  EXPECT_EQ(wall.WorldPosition(), Vec3(0.0f));
  // The wall's near face is at x = -0.5 and the ball's radius is 0.5, so they touch with the ball
  // at -1.0; the bound allows 0.1 of overlap. Unhindered, 1 s at 5 m/s would have carried it to
  // 2.0.
  EXPECT_LT(ball.WorldPosition().x, -0.9f);
}

TEST_F(Bodies, MovingTheObjectByHandTeleportsTheBody) {
  Floor();
  auto& crate = Object("Crate", Vec3(0.0f, 0.5f, 0.0f));
  Body(crate, 5.0f);
  Box(crate, Vec3(1.0f));
  Steps(5);
  crate.SetWorldPosition(Vec3(20.0f, 3.0f, -4.0f));
  Steps(1);
  // The step has to take over the new pose. Writing the body's old one back would return the crate
  // to x = 0.
  EXPECT_NEAR(crate.WorldPosition().x, 20.0f, 1e-3f);
  Steps(150);
  EXPECT_NEAR(crate.WorldPosition().x, 20.0f, 1e-3f);
  EXPECT_NEAR(crate.WorldPosition().y, 0.5f, 0.05f);
}

TEST_F(Bodies, ReparentingKeepsTheWorldPoseAndTheMotion) {
  auto& truck = Object("Truck", Vec3(5.0f, 2.0f, 0.0f));
  // The turn and the offset make the trailer's local pose differ from its world pose, so mixing up
  // the two would show in the checks below.
  truck.SetWorldRotation(platform::EulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
  auto& trailer = Object("Trailer", Vec3(0.0f, 1.0f, 0.0f));
  auto& body = Body(trailer, 100.0f, false);
  Box(trailer, Vec3(1.0f));
  body.SetVelocity(Vec3(0.0f, 0.0f, 1.0f));
  Steps(5);
  const Vec3 before = trailer.WorldPosition();
  trailer.SetParent(&truck);
  EXPECT_NEAR(glm::distance(trailer.WorldPosition(), before), 0.0f, 1e-4f);
  Steps(5);
  // Still drifting at 1 m/s in world z: 5 steps of 20 ms.
  EXPECT_NEAR(trailer.WorldPosition().z - before.z, 0.1f, 1e-3f);
  EXPECT_NEAR(trailer.WorldPosition().x, before.x, 1e-4f);
}

TEST_F(Bodies, AKinematicBodyFollowsItsObjectAndPushes) {
  auto& pusher = Object("Pusher", Vec3(-2.0f, 0.0f, 0.0f));
  Body(pusher, 1.0f, false).SetKinematic(true);
  Box(pusher, Vec3(1.0f, 2.0f, 2.0f));
  auto& crate = Object("Crate", Vec3(0.0f, 0.0f, 0.0f));
  Body(crate, 1.0f, false);
  Box(crate, Vec3(1.0f));
  for (int i = 0; i < 60; ++i) {
    pusher.SetWorldPosition(pusher.WorldPosition() + Vec3(0.05f, 0.0f, 0.0f));
    Steps(1);
  }
  // 60 moves of 0.05 m lead from -2 to 1, and the pusher must end exactly where it was put,
  // unmoved by the crate it meets.
  EXPECT_NEAR(pusher.WorldPosition().x, 1.0f, 1e-4f);
  // The pusher's front face ends at 1.5, so a crate shoved ahead of it has its centre around 2;
  // one left alone would still be at 0.
  EXPECT_GT(crate.WorldPosition().x, 1.4f);
}

TEST_F(Bodies, CollisionBeginIsReportedOnceToBothSides) {
  auto& floor = Floor();
  floor.SetTag("Hurdle");
  auto& floorLog = floor.AddComponent<ContactLog>();
  auto& crate = Object("Crate", Vec3(0.0f, 2.0f, 0.0f));
  Body(crate, 5.0f);
  Box(crate, Vec3(1.0f));
  auto& crateLog = crate.AddComponent<ContactLog>();
  // 200 steps are 4 s, so the crate lies on the floor for most of them. That lasting contact must
  // not be reported again at every step.
  Steps(200);
  EXPECT_EQ(crateLog.Count("collision"), 1);
  EXPECT_EQ(floorLog.Count("collision"), 1);
  // The entry holds the other object's name, not the tag given to it above.
  EXPECT_EQ(crateLog.entries.front().other, "Floor");
}

TEST_F(Bodies, CentreOfMassLowKeepsAToppledBodyUpright) {
  Floor();
  auto& tall = Object("Tall", Vec3(0.0f, 1.75f, 0.0f));
  tall.SetWorldRotation(platform::EulerDegrees(Vec3(0.0f, 0.0f, 20.0f)));
  auto& body = Body(tall, 10.0f);
  Box(tall, Vec3(1.0f, 3.0f, 1.0f));
  // Puts the centre of mass 0.1 m above the base of the 3 m box. With it in the middle, the box
  // would tip over beyond about 18 degrees (0.5 m across to 1.5 m up), and it starts at 20. This
  // low, its weight rights it instead.
  body.SetCenterOfMass(Vec3(0.0f, -1.4f, 0.0f));
  Steps(250);
  EXPECT_LT(std::abs(platform::ToEulerDegrees(tall.WorldRotation()).z), 2.0f);
}

// 60 Hz frames over 50 Hz steps: one frame in six takes no step. An interpolated body still
// moves every frame by the same amount, physics keeps stepping from its stepped pose (rays
// between frames see that), and a move by hand between frames stands.
TEST_F(Bodies, AnInterpolatedBodyGlidesBetweenStepsAndAHandMoveStands) {
  auto& cart = Object("Cart");
  auto& body = Body(cart, 1.0f, false);
  Box(cart, Vec3(1.0f));
  body.SetInterpolate(true);
  Steps(2);
  body.SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  Steps(2);
  // Starting values that the first frame replaces, as a frame is expected to move the cart by
  // about 0.05 m.
  float slowest = 1.0f, fastest = 0.0f;
  float last = cart.WorldPosition().x;
  for (int frame = 0; frame < 30; ++frame) {
    harness.Frames(1);
    const float moved = cart.WorldPosition().x - last;
    last = cart.WorldPosition().x;
    slowest = std::min(slowest, moved);
    fastest = std::max(fastest, moved);
    // The ray runs along x and meets the cart's rear face, so adding half the box, 0.5, to the hit
    // gives the centre of the stepped body.
    auto hit = world().Raycast(Vec3(-20.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 40.0f);
    ASSERT_TRUE(hit);
    // The ray meets the stepped body, at or ahead of where it is drawn.
    EXPECT_GE(hit->point.x + 0.5f, cart.WorldPosition().x - 1e-4f);
    // The drawn pose trails the stepped one by less than one step: 3 m/s times 0.02 s is 0.06 m.
    EXPECT_LT(hit->point.x + 0.5f - cart.WorldPosition().x, 3.0f * 0.02f + 1e-4f);
  }
  // Both extremes must be close to 0.05 m. Without interpolation a frame would move the cart by
  // either 0 or 0.06 m.
  EXPECT_NEAR(slowest, 3.0f / 60.0f, 0.002f);
  EXPECT_NEAR(fastest, 3.0f / 60.0f, 0.002f);
  const std::uint64_t steps = world().StepCount();
  cart.SetWorldPosition(Vec3(50.0f, 0.0f, 0.0f));
  Steps(1);
  // The tolerance covers the 0.06 m the cart may travel in the step after the move.
  EXPECT_NEAR(cart.WorldPosition().x, 50.0f, 0.1f);
  EXPECT_EQ(world().StepCount(), steps + 1);
}

// Far from the origin, a turning body drawn between steps reads its colliders back a hair off
// their places in it: that is no move within the body, and rays between frames (a chase
// camera casts some every frame) leave it its pace.
TEST_F(Bodies, ATurningBodyFarOutKeepsItsPaceUnderRaysBetweenFrames) {
  // At coordinates around 400 neighbouring floats are about 0.00003 apart, which is where the tiny
  // differences in the read-back come from.
  auto& cart = Object("Cart", Vec3(400.0f, 20.0f, -450.0f));
  auto& body = Body(cart, 100.0f, false);
  // The colliders sit on child objects, so each has a place of its own within the body that could
  // be mistaken for moved.
  Box(Object("Front", Vec3(0.0f, 0.0f, 1.5f), &cart), Vec3(2.0f, 1.0f, 2.0f));
  Box(Object("Back", Vec3(0.0f, 0.0f, -1.5f), &cart), Vec3(2.0f, 1.0f, 2.0f));
  body.SetInterpolate(true);
  Steps(2);
  body.SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
  body.SetAngularVelocity(Vec3(0.0f, 0.3f, 0.0f));
  Steps(2);
  const Vec3 start = cart.WorldPosition();
  // Read after the two steps, so the distance is judged against the pace the body really has.
  const platform::Vec3 velocity = body.Velocity();
  for (int frame = 0; frame < 120; ++frame) {
    harness.Frames(1);
    // Cast straight down 10 m behind the cart, clear of both boxes. What matters is that a ray is
    // cast between frames, not what it hits.
    world().Raycast(cart.WorldPosition() + Vec3(0.0f, 5.0f, -10.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f);
  }
  // 120 frames at 60 Hz are 2 s, so about 10 m. A body slowed by the rays would fall short of that
  // by more than 0.2 m.
  EXPECT_NEAR(glm::length(cart.WorldPosition() - start), 2.0f * glm::length(velocity), 0.2f);
}

}  // namespace
}  // namespace physics_test
