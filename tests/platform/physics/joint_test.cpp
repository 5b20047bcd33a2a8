// The configurable joint: holds bodies as joined, pulls to a set anchor, limits and frees axes.
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/configurable_joint.h"

namespace physics_test {
namespace {

using platform::JointMotion;
using platform::Vec3;

class Joint : public PhysicsFixture {
 protected:
  // A heavy leader and a follower 3 m behind it, in free space.
  void SetUpPair() {
    // The follower sits behind the leader on -Z at the same height, and neither falls, so motion
    // comes from what a test sets and from the joint.
    leader = &Object("Leader", Vec3(0.0f, 5.0f, 0.0f));
    leaderBody = &Body(*leader, 1000.0f, false);
    Box(*leader, Vec3(1.0f));
    follower = &Object("Follower", Vec3(0.0f, 5.0f, -3.0f));
    Body(*follower, 100.0f, false);
    Box(*follower, Vec3(1.0f));
    joint = &follower->AddComponent<platform::ConfigurableJoint>();
    // The anchor is given in the follower's own space: world z is -3 + 1.5 = -1.5, halfway between
    // the bodies. With the leader at z = 0, that same point is -1.5 in the leader's space, the
    // value the first test reads back.
    joint->SetAnchor(Vec3(0.0f, 0.0f, 1.5f));
  }
  // These stay null until SetUpPair runs, so a test that skips it must not use them.
  platform::SceneObject* leader = nullptr;
  platform::SceneObject* follower = nullptr;
  platform::RigidBody* leaderBody = nullptr;
  platform::ConfigurableJoint* joint = nullptr;
};

TEST_F(Joint, AutomaticAnchorHoldsTheBodiesAsJoined) {
  SetUpPair();
  joint->SetConnectedBody(leaderBody);
  Steps(1);
  EXPECT_NEAR(joint->ConnectedAnchor().z, -1.5f, 1e-4f);
  leaderBody->SetVelocity(Vec3(0.0f, 0.0f, 4.0f));
  Steps(100);
  // The 1000 kg leader has to drag the 100 kg follower along: 4 m/s shared out by mass is about
  // 3.64 m/s, or roughly 7.3 m over 100 steps of 0.02 s. The bound of 7 therefore also fails if
  // the joint brakes the pair.
  EXPECT_GT(leader->WorldPosition().z, 7.0f);
  EXPECT_NEAR(glm::distance(leader->WorldPosition(), follower->WorldPosition()), 3.0f, 0.02f);
  EXPECT_LT(joint->AnchorSeparation(), 0.02f);
}

TEST_F(Joint, SettingTheConnectedAnchorPullsTheBodyToIt) {
  SetUpPair();
  joint->SetConnectedBody(leaderBody);
  Steps(5);
  joint->SetAutoConfigureConnectedAnchor(false);
  // Automatic anchoring is switched off first, so that the hand-set value stands. Moving the
  // anchor from -1.5 to -0.5 opens a gap of 1 m, which AnchorSeparation must show before any
  // further step runs.
  joint->SetConnectedAnchor(Vec3(0.0f, 0.0f, -0.5f));
  EXPECT_GT(joint->AnchorSeparation(), 0.9f);
  Steps(100);
  EXPECT_LT(joint->AnchorSeparation(), 0.02f);
  // Once the anchors meet, the follower's centre lies 0.5 + 1.5 = 2 m behind the leader's. The two
  // 1 m boxes still have 1 m of air between them, so contact does not disturb the result.
  EXPECT_NEAR(leader->WorldPosition().z - follower->WorldPosition().z, 2.0f, 0.03f);
}

TEST_F(Joint, WithoutAConnectedBodyTheJointHoldsToTheWorld) {
  SetUpPair();
  // SetUpPair turns gravity off; here it is the load that the world anchor has to carry.
  follower->GetComponent<platform::RigidBody>()->SetUseGravity(true);
  Steps(200);
  // Hung from its anchor, free to swing: the anchor stays, the body sinks below it.
  EXPECT_LT(joint->AnchorSeparation(), 0.02f);
  EXPECT_NEAR(joint->ConnectedAnchor().y, 5.0f, 1e-4f);
  // The centre hangs 1.5 m from an anchor at y = 5, so it can sink to 3.5 at the lowest. Below 4
  // proves that it swung down, and above 3.4 that the joint did not stretch.
  EXPECT_LT(follower->WorldPosition().y, 4.0f);
  EXPECT_GT(follower->WorldPosition().y, 3.4f);
}

TEST_F(Joint, AFreeAxisTurnsAndALockedOneDoesNot) {
  SetUpPair();
  joint->SetAngularMotion(0, JointMotion::Locked);
  joint->SetAngularMotion(2, JointMotion::Locked);
  joint->SetAngularMotion(1, JointMotion::Free);
  joint->SetConnectedBody(leaderBody);
  Steps(1);
  auto* body = follower->GetComponent<platform::RigidBody>();
  // The spin has a part on every axis, so the locked axes are really loaded and do not pass merely
  // because nothing pushed them.
  body->SetAngularVelocity(Vec3(1.0f, 2.0f, 1.0f));
  Steps(20);
  // The angle is measured relative to the leader, because the joint's reaction may turn the leader
  // too and its heading must not count.
  const Vec3 euler = platform::ToEulerDegrees(glm::inverse(leader->WorldRotation()) * follower->WorldRotation());
  EXPECT_GT(std::abs(euler.y), 5.0f);
  EXPECT_LT(std::abs(euler.x), 1.0f);
  EXPECT_LT(std::abs(euler.z), 1.0f);
}

TEST_F(Joint, ALimitedAxisStopsAtItsLimit) {
  SetUpPair();
  joint->SetAngularMotion(0, JointMotion::Locked);
  joint->SetAngularMotion(2, JointMotion::Locked);
  joint->SetAngularMotion(1, JointMotion::Limited);
  joint->SetAngularLimits(0.0f, 0.0f, 30.0f, 0.0f);
  joint->SetConnectedBody(leaderBody);
  Steps(1);
  follower->GetComponent<platform::RigidBody>()->SetAngularVelocity(Vec3(0.0f, 3.0f, 0.0f));
  Steps(60);
  const Vec3 euler = platform::ToEulerDegrees(glm::inverse(leader->WorldRotation()) * follower->WorldRotation());
  EXPECT_LT(std::abs(euler.y), 32.0f);
  // Both bounds matter: under 32 shows that the 30 degree limit holds with 2 degrees of slack, and
  // over 20 shows that the body did turn towards it instead of being held still.
  EXPECT_GT(std::abs(euler.y), 20.0f);
}

TEST_F(Joint, ASpringDrivePullsALooseAxisBack) {
  SetUpPair();
  // The leader keeps its heading, so the drive's axis stays vertical.
  leaderBody->SetConstraints(platform::BodyConstraints{platform::BodyConstraints::FreezeRotation});
  // With all turning locked and linear axis 1 freed, the follower can slide up and down beside the
  // leader but not tilt away from it.
  for (int axis = 0; axis < 3; ++axis) joint->SetAngularMotion(axis, JointMotion::Locked);
  joint->SetLinearMotion(1, JointMotion::Free);
  joint->SetLinearDrive(1, platform::JointDrive{20000.0f, 2000.0f});
  joint->SetConnectedBody(leaderBody);
  Steps(1);
  follower->GetComponent<platform::RigidBody>()->SetVelocity(Vec3(0.0f, 3.0f, 0.0f));
  Steps(4);
  // Four steps at 3 m/s carry it at most 0.24 m. This check must come before the long run, since a
  // joint that never let the body move would pass the final check as well.
  EXPECT_GT(std::abs(follower->WorldPosition().y - leader->WorldPosition().y), 0.1f);
  Steps(200);
  EXPECT_LT(std::abs(follower->WorldPosition().y - leader->WorldPosition().y), 0.05f);
}

TEST_F(Joint, AJointWithoutItsOwnBodyIsReported) {
  auto& loose = Object("Loose");
  loose.AddComponent<platform::ConfigurableJoint>();
  Steps(2);
  // Two steps ran but the count must be exactly one: the error is logged once, not again on each
  // step.
  EXPECT_EQ(engine().Log().Count("error: /Loose: ConfigurableJoint needs a RigidBody on the same object"), 1u);
}

}  // namespace
}  // namespace physics_test
