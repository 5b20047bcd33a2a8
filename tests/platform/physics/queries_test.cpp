// Ray casts: the collider and object hit, filters, compound children, terrain and meshes.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"

namespace physics_test {
namespace {

using platform::RaycastQuery;
using platform::Vec3;

class Queries : public PhysicsFixture {};

TEST_F(Queries, ARayReturnsTheClosestColliderItsObjectAndBody) {
  auto& near = Object("Near", Vec3(5.0f, 0.0f, 0.0f));
  auto& body = Body(near, 1.0f, false);
  auto& nearBox = Box(near, Vec3(1.0f));
  auto& far = Object("Far", Vec3(10.0f, 0.0f, 0.0f));
  Box(far, Vec3(1.0f));

  // The direction has length 2 on purpose: the distance must still come out in metres, 5 - 0.5 =
  // 4.5 to the near face, and not in multiples of the vector.
  auto hit = world().Raycast(Vec3(0.0f), Vec3(2.0f, 0.0f, 0.0f), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &nearBox);
  EXPECT_EQ(hit->object.Get(), &near);
  EXPECT_EQ(hit->body.Get(), &body);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

  // A reach of 4 m ends half a metre before the near face, so nothing is hit.
  EXPECT_FALSE(world().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 4.0f));
  // The query names the body to pass over, so the ray goes through the near box and reaches the
  // far one.
  auto past = world().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 20.0f, RaycastQuery{true, &body});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->object->Name(), "Far");
}

// Each ray syncs the world; one right after another, with nothing changed, may reuse the last
// placement, so every kind of change between two rays must show in the second.
TEST_F(Queries, BackToBackRaysSeeEveryChangeMadeBetweenThem) {
  auto& wall = Object("Wall", Vec3(5.0f, 0.0f, 0.0f));
  auto& box = Box(wall, Vec3(1.0f));
  auto& cart = Object("Cart", Vec3(0.0f, 0.0f, 8.0f));
  auto& cart_body = Body(cart, 1.0f, false);
  cart_body.SetKinematic(true);
  Box(cart, Vec3(1.0f));
  auto distance_x = [&] {
    auto hit = world().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 50.0f);
    // A miss becomes -1, which no real distance can be, so a check for a negative value means that
    // nothing was hit.
    return hit ? hit->distance : -1.0f;
  };
  auto distance_z = [&] {
    auto hit = world().Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 50.0f);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance_x(), 4.5f, 1e-3f);
  // The second call follows with nothing changed and must give the same answer, which covers the
  // case where the last placement is reused.
  EXPECT_NEAR(distance_x(), 4.5f, 1e-3f);
  wall.SetWorldPosition(Vec3(7.0f, 0.0f, 0.0f));
  EXPECT_NEAR(distance_x(), 6.5f, 1e-3f) << "moved by hand";
  // The face moves although the object does not: 7 - 1.5 = 5.5.
  box.SetSize(Vec3(3.0f));
  EXPECT_NEAR(distance_x(), 5.5f, 1e-3f) << "resized";
  auto& base = Object("Base", Vec3(2.0f, 0.0f, 0.0f));
  // The wall keeps its local x of 7 and now counts from the base at 2, so its centre is at 9 and
  // its face at 9 - 1.5 = 7.5.
  wall.SetParent(&base, false);
  EXPECT_NEAR(distance_x(), 7.5f, 1e-3f) << "put under a parent, keeping its local place";
  // Only the parent is touched here, so the change has to reach the child's collider: 0 + 7 - 1.5
  // = 5.5.
  base.SetWorldPosition(Vec3(0.0f));
  EXPECT_NEAR(distance_x(), 5.5f, 1e-3f) << "its parent moved";
  box.SetEnabled(false);
  EXPECT_LT(distance_x(), 0.0f) << "switched off";
  EXPECT_NEAR(distance_z(), 7.5f, 1e-3f);
  cart.SetWorldPosition(Vec3(0.0f, 0.0f, 12.0f));
  EXPECT_NEAR(distance_z(), 11.5f, 1e-3f) << "a kinematic body moved by hand";
  // A step in between must not put the body back where it was, and a later move by hand must still
  // be noticed after it.
  Steps(1);
  EXPECT_NEAR(distance_z(), 11.5f, 1e-3f);
  cart.SetWorldPosition(Vec3(0.0f, 0.0f, 10.0f));
  EXPECT_NEAR(distance_z(), 9.5f, 1e-3f) << "moved again after a step";
}

TEST_F(Queries, ARayNamesTheChildColliderOfACompound) {
  auto& trailer = Object("Trailer", Vec3(0.0f, 1.0f, 0.0f));
  Body(trailer, 100.0f, false);
  auto& deck = Object("Deck", Vec3(0.0f, 1.0f, 0.0f), &trailer);
  Box(deck, Vec3(2.0f, 0.5f, 8.0f));
  // Object takes world positions even for children, so the pin is centred at height 0.5 in the
  // world, not 0.5 above the trailer.
  auto& pin = Object("Pin", Vec3(0.0f, 0.5f, 3.5f), &trailer);
  auto& pinBox = Box(pin, Vec3(0.3f, 0.3f, 0.3f));
  Steps(1);
  // At height 0.5 the ray runs below the deck, whose underside is at 1 - 0.25 = 0.75, and meets
  // the pin, which spans 0.35 to 0.65.
  auto hit = world().Raycast(Vec3(0.0f, 0.5f, 10.0f), Vec3(0.0f, 0.0f, -1.0f), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.Get(), &pinBox);
  EXPECT_EQ(hit->object->Name(), "Pin");
  // The hit names the child as the object but the parent's body, because the child has no body of
  // its own.
  EXPECT_EQ(hit->body->Object().Name(), "Trailer");
}

// The body's poses written back by each step are not moves by hand; a child moved within the
// body, or the body moved, after steps are, and a ray sees them at once.
TEST_F(Queries, AColliderMovedWithinAMovingBodyIsHitWhereItNowIs) {
  auto& cart = Object("Cart", Vec3(0.0f, 1.0f, 0.0f));
  auto& body = Body(cart, 100.0f, false);
  auto& deck = Object("Deck", Vec3(0.0f, 1.0f, 0.0f), &cart);
  Box(deck, Vec3(2.0f, 0.5f, 2.0f));
  auto& post = Object("Post", Vec3(0.0f, 1.0f, 3.0f), &cart);
  auto& postBox = Box(post, Vec3(0.4f, 0.4f, 0.4f));
  body.SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
  Steps(5);
  auto post_x = [&] {
    auto hit = world().Raycast(Vec3(-20.0f, 1.0f, 3.0f), Vec3(1.0f, 0.0f, 0.0f), 50.0f);
    // Adding half the post's width turns the face that was hit into the post's centre, which can
    // be compared with object positions. A miss or a hit on another collider gives -100, far from
    // any expected value.
    return hit && hit->collider.Get() == &postBox ? hit->point.x + 0.2f : -100.0f;
  };
  constexpr float kNear = 0.01f;  // a compound's child is hit by Bullet's convex test, to mm
  EXPECT_NEAR(post_x(), cart.WorldPosition().x, kNear) << "carried by the moving body";
  // The post started at local (0, 0, 3), so this shifts it 1.5 m back along X while its distance
  // along Z, and with it the ray's path, stays the same.
  post.SetLocalPosition(Vec3(-1.5f, 0.0f, 3.0f));
  EXPECT_NEAR(post_x(), cart.WorldPosition().x - 1.5f, kNear) << "moved within the body after steps";
  Steps(2);
  EXPECT_NEAR(post_x(), cart.WorldPosition().x - 1.5f, kNear) << "and carried from there";
  cart.SetWorldPosition(cart.WorldPosition() + Vec3(4.0f, 0.0f, 0.0f));
  EXPECT_NEAR(post_x(), cart.WorldPosition().x - 1.5f, kNear) << "the body moved by hand";
  post.SetParent(nullptr);
  Steps(2);
  // The position is read after the steps, so the check compares the collider with where its object
  // is now, while the cart has driven on without it.
  const float left = post.WorldPosition().x;
  EXPECT_NEAR(post_x(), left, kNear) << "taken off the body, it stays where it was left";
}

TEST_F(Queries, TriggersCountAsHitsUnlessTheQuerySkipsThem) {
  auto& zone = Object("Zone", Vec3(3.0f, 0.0f, 0.0f));
  Box(zone, Vec3(1.0f), true);
  auto& wall = Object("Wall", Vec3(6.0f, 0.0f, 0.0f));
  Box(wall, Vec3(1.0f));
  auto withTriggers = world().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 10.0f);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->Name(), "Zone");
  // With the first flag false the trigger at x = 3 is passed over, and the solid wall behind it
  // becomes the closest hit.
  auto solidOnly = world().Raycast(Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), 10.0f, RaycastQuery{false, nullptr});
  ASSERT_TRUE(solidOnly);
  EXPECT_EQ(solidOnly->object->Name(), "Wall");
}

// Wheels stand on rays: a ground box hundreds of metres long, or a tilted ramp, must be met
// on its face to the millimetre everywhere, and a ray that starts inside a box misses it.
TEST_F(Queries, ARayMeetsLongAndTiltedBoxesExactly) {
  // Centred at y = -0.5 and 1 m thick, the box has its top at y = 0. It spans z from -150 to 1650,
  // which holds all the probes from -90 to 1601.5.
  auto& ground = Object("Ground", Vec3(0.0f, -0.5f, 750.0f));
  Box(ground, Vec3(300.0f, 1.0f, 1800.0f));
  // At x = 200 the ramp stands clear of the ground box, which ends at x = 150, so the two sets of
  // rays cannot hit each other's target.
  auto& ramp = Object("Ramp", Vec3(200.0f, 0.0f, 0.0f));
  ramp.SetWorldRotation(platform::EulerDegrees(Vec3(-10.0f, 0.0f, 0.0f)));
  Box(ramp, Vec3(12.0f, 1.0f, 60.0f));
  const float slope = std::tan(10.0f * 3.14159265f / 180.0f);
  for (int i = 0; i < 200; ++i) {
    const float x = -140.0f + 1.37f * static_cast<float>(i), z = -90.0f + 8.5f * static_cast<float>(i);
    // The ray starts at 0.7 and reaches 0.85 m, so it ends just 0.15 m below the surface, a short
    // cast like a wheel's.
    auto hit = world().Raycast(Vec3(x, 0.7f, z), Vec3(0.0f, -1.0f, 0.0f), 0.85f);
    ASSERT_TRUE(hit) << x << "," << z;
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f) << x << "," << z;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    const float along = -25.0f + 0.25f * static_cast<float>(i);
    auto onRamp = world().Raycast(Vec3(200.0f, 20.0f, along), Vec3(0.0f, -1.0f, 0.0f), 40.0f);
    ASSERT_TRUE(onRamp) << along;
    // The top face rises with z at the ramp's slope, half its thickness above its centre line.
    const float top = along * slope + 0.5f / std::cos(10.0f * 3.14159265f / 180.0f);
    // At z = 10, for example, the face is at 10 * 0.1763 + 0.5 / 0.9848, about 2.27.
    EXPECT_NEAR(onRamp->point.y, top, 1e-3f) << along;
  }
  // The start at y = -0.3 is inside the ground, and 5 m would reach out through its underside at
  // -1; even so, no hit may be reported.
  EXPECT_FALSE(world().Raycast(Vec3(0.0f, -0.3f, 10.0f), Vec3(0.0f, -1.0f, 0.0f), 5.0f));
}

TEST_F(Queries, AHeightFieldIsHitWhereItsSamplesSay) {
  // The object's position is the field's corner, not its centre: 20 m from -10 covers -10 to 10 on
  // both axes, with the 21 samples 1 m apart.
  auto& ground = Object("Ground", Vec3(-10.0f, 0.0f, -10.0f));
  auto& terrain = ground.AddComponent<platform::TerrainCollider>();
  std::vector<float> heights;
  const int n = 21;
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) heights.push_back(0.5f + 0.5f * std::sin(x * 0.4f) * std::cos(z * 0.3f));
  // The samples lie between 0 and 1 and are scaled by the size's y, so the surface ranges from 0
  // to 4 m.
  terrain.SetHeights(n, n, heights, Vec3(20.0f, 4.0f, 20.0f));
  for (Vec3 probe : {Vec3(0.0f), Vec3(-7.0f, 0.0f, 3.0f), Vec3(5.0f, 0.0f, -8.0f), Vec3(9.0f, 0.0f, 9.0f)}) {
    auto hit = world().Raycast(Vec3(probe.x, 50.0f, probe.z), Vec3(0.0f, -1.0f, 0.0f), 100.0f);
    ASSERT_TRUE(hit) << probe.x << "," << probe.z;
    EXPECT_EQ(hit->object.Get(), &ground);
    // Within a triangle the surface is planar, the sampled height bilinear: close, not equal.
    EXPECT_NEAR(hit->point.y, terrain.HeightAt(probe.x, probe.z), 0.15f) << probe.x << "," << probe.z;
  }
  // x = 15 is past the edge at 10, so there is no ground to hit.
  EXPECT_FALSE(world().Raycast(Vec3(15.0f, 50.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 100.0f));
}

TEST_F(Queries, AMeshIsHitOnItsTriangles) {
  auto& ramp = Object("Ramp");
  ramp.AddComponent<platform::MeshCollider>().SetMesh(
      {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 2, 10), Vec3(0, 2, 10)}, {0, 2, 1, 0, 3, 2});
  // The probe at x = 2, z = 5 falls exactly on the diagonal shared by the two triangles, so it
  // must not slip through between them. Halfway along a rise of 2 m the height is 1.
  auto hit = world().Raycast(Vec3(2.0f, 10.0f, 5.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1.0f, 1e-3f);
}

TEST_F(Queries, FaultyShapeDataIsReportedWithTheObjectPath) {
  auto& ground = Object("BadGround");
  // A 4 x 4 grid needs 16 heights and gets two.
  ground.AddComponent<platform::TerrainCollider>().SetHeights(4, 4, {0.0f, 1.0f}, Vec3(10.0f));
  auto& mesh = Object("BadMesh");
  // With a single vertex, indices 1 and 2 point past the end of the list.
  mesh.AddComponent<platform::MeshCollider>().SetMesh({Vec3(0.0f)}, {0, 1, 2});
  Steps(1);
  bool terrainReported = false, meshReported = false;
  for (const auto& line : engine().Log().Lines()) {
    terrainReported |= line.find("/BadGround") != std::string::npos && line.find("16 expected") != std::string::npos;
    meshReported |= line.find("/BadMesh") != std::string::npos && line.find("outside") != std::string::npos;
  }
  EXPECT_TRUE(terrainReported);
  EXPECT_TRUE(meshReported);
  // The ray comes down in the middle of the 10 m the terrain would have covered, so a hit would
  // mean that faulty data still made a shape.
  EXPECT_FALSE(world().Raycast(Vec3(5.0f, 10.0f, 5.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f));
}

}  // namespace
}  // namespace physics_test
