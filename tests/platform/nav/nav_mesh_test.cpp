/*
 * Builds navigation meshes from generated geometry and probes them with point queries and paths.
 * Obstacles go through a two-step protocol: adding, moving or removing one records the change, and
 * the mesh shows it after its update, so the carving tests update before they probe. Expected
 * results come from plain footprint geometry worked out here, apart from the mesh itself. Faulty
 * geometry or settings throw while building, whereas a refused obstacle is reported by an id of 0.
 */
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

NavGeometry Ground(float size = 40.0f) { return PlaneGeometry({size, size}); }

float PathLength(const std::vector<Vec3>& path) {
  float d = 0.0f;
  // Starting at the second point makes an empty or single-point path 0 long without a special
  // case.
  for (std::size_t i = 1; i < path.size(); ++i) d += glm::distance(path[i - 1], path[i]);
  return d;
}

// Horizontal distance from p to the footprint of a box turned by yaw (0 inside).
float DistanceToBox(const Vec3& p, const Vec3& center, const Vec3& half, float yaw) {
  const Vec3 d = p - center;
  // Undoes the yaw to bring the offset into the box's own axes. At 90 degrees, a point 3 m along
  // world z gets lx = -3 and lz = 0, so it is measured against half.x.
  const float lx = std::cos(yaw) * d.x - std::sin(yaw) * d.z;
  const float lz = std::sin(yaw) * d.x + std::cos(yaw) * d.z;
  // Clamping each axis on its own gives the straight distance beside a face and the diagonal one
  // beyond a corner. Height plays no part.
  const float ox = std::max(std::abs(lx) - half.x, 0.0f);
  const float oz = std::max(std::abs(lz) - half.z, 0.0f);
  return std::sqrt(ox * ox + oz * oz);
}

TEST(NavMesh, ErodesTheGroundByTheAgentRadius) {
  NavMesh mesh(Ground());
  EXPECT_GT(mesh.PolygonCount(), 0);
  EXPECT_TRUE(mesh.IsWalkable({0, 0, 0}));
  // The ground ends at x = 20, so this point is 1 m from the edge and the next one 0.2 m.
  EXPECT_TRUE(mesh.IsWalkable({19.0f, 0, 0}));
  EXPECT_FALSE(mesh.IsWalkable({19.8f, 0, 0})) << "closer to the edge than the agent radius";
  EXPECT_FALSE(mesh.IsWalkable({25.0f, 0, 0}));
}

TEST(NavMesh, PathsGoRoundWalls) {
  NavGeometry g = Ground();
  g.Append(BoxGeometry({2, 3, 20}), glm::translate(Mat4(1.0f), Vec3(0, 1.5f, 0)));
  NavMesh mesh(g);
  const auto path = mesh.FindPath({-8, 0, 0}, {8, 0, 0});
  // A straight path has two points, so a third proves there is a bend.
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(path.back().x, 8.0f, 0.1f);
  // The straight line is 16 m. Even a path touching the wall's corners at z = 10 takes 2 * sqrt(7²
  // + 10²) + 2, about 26.4 m.
  EXPECT_GT(PathLength(path), 22.0f);
  for (const Vec3& corner : path) EXPECT_GE(DistanceToBox(corner, {0, 0, 0}, {1, 0, 10}, 0), 0.45f);
}

TEST(NavMesh, SlopesUpToTheLimitAreWalkable) {
  // A ramp rising 3 m over 10 m (17 degrees) and one rising 10 m over 10 m (45+ degrees).
  std::vector<float> gentle = {0, 0, 0.3f, 0.3f};
  std::vector<float> steep = {0, 0, 1.0f, 1.0f};
  NavMesh ok(HeightFieldGeometry({10, 10, 10}, 2, 2, gentle));
  // Heights are shares of the 10 m vertical size: 0.3 gives 3 m at the high side, so the middle of
  // the ramp lies at 1.5 m.
  EXPECT_TRUE(ok.IsWalkable({0, 1.5f, 0}, 0.1f));
  NavMeshSettings settings;
  settings.agent_max_slope = 40.0f;
  // The whole field is steeper than the limit, so no walkable polygon is left, and that is an
  // error rather than an empty mesh.
  EXPECT_THROW(NavMesh(HeightFieldGeometry({10, 10, 10}, 2, 2, steep), settings), NavBuildError);
}

TEST(NavMesh, RejectsFaultyInput) {
  EXPECT_THROW(NavMesh(NavGeometry{}), NavBuildError);
  EXPECT_THROW(NavMesh(PlaneGeometry({40, 40}, false)), NavBuildError) << "nothing may become walkable";
  NavMeshSettings bad;
  bad.cell_size = 0.0f;
  EXPECT_THROW(NavMesh(Ground(), bad), NavBuildError);
  // A 3 by 3 field needs nine heights and gets three; the mesh below has two vertices, so its
  // index 2 is out of range.
  EXPECT_THROW(HeightFieldGeometry({10, 1, 10}, 3, 3, {0, 0, 0}), NavBuildError);
  EXPECT_THROW(MeshGeometry({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}), NavBuildError);
}

struct CarveCase {
  const char* name;
  NavObstacleShape shape;
  // Whether the shape should cut the ground at all; one that hangs high enough should not.
  bool carves;
};
void PrintTo(const CarveCase& c, std::ostream* os) { *os << c.name; }

class NavMeshCarving : public ::testing::TestWithParam<CarveCase> {};

// Whether p lies in the shape's footprint grown by margin.
bool InFootprint(const NavObstacleShape& s, const Vec3& p, float margin) {
  if (s.kind == NavObstacleShape::Kind::Cylinder)
    return glm::length(Vec2(p.x - s.center.x, p.z - s.center.z)) < s.radius + margin;
  return DistanceToBox(p, s.center, s.half_extents, s.yaw_radians) < margin;
}

TEST_P(NavMeshCarving, CarvesTheFootprintAndRestoresItOnRemoval) {
  const CarveCase& c = GetParam();
  NavMesh mesh(Ground(60.0f));
  const NavObstacleId id = mesh.AddObstacle(c.shape);
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(mesh.UpToDate());
  mesh.Update();
  EXPECT_TRUE(mesh.UpToDate());
  const float r = mesh.Settings().agent_radius;
  const float cell = mesh.Settings().cell_size;
  int inside = 0, outside = 0;
  for (float x = -28; x <= 28; x += 0.5f)
    for (float z = -28; z <= 28; z += 0.5f) {
      const Vec3 p(x, 0, z);
      // The cut edge follows grid cells, so it is not exact. Points from one cell inside the grown
      // footprint to two cells outside it are left unjudged.
      if (InFootprint(c.shape, p, r - cell)) {
        ++inside;
        EXPECT_EQ(mesh.IsWalkable(p), !c.carves) << c.name << " at " << x << "," << z;
      } else if (!InFootprint(c.shape, p, r + 2 * cell) && std::abs(x) < 27 && std::abs(z) < 27) {
        // The 60 m ground ends at 30, so samples from 27 outwards are skipped to keep the ground's
        // own eroded edge out of the result.
        ++outside;
        ASSERT_TRUE(mesh.IsWalkable(p)) << c.name << " carved too much at " << x << "," << z;
      }
    }
  // Without these counts, a shape or margin that matched no sample would let the test pass having
  // checked nothing.
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
  mesh.RemoveObstacle(id);
  mesh.Update();
  // Multiplying by (1, 0, 1) drops the centre to ground level, where the mesh is.
  EXPECT_TRUE(mesh.IsWalkable(c.shape.center * Vec3(1, 0, 1)));
  EXPECT_EQ(mesh.ObstaclePieceCount(), 0);
}

NavObstacleShape Box(Vec3 center, Vec3 half, float yawDegrees) {
  NavObstacleShape s;
  s.center = center;
  s.half_extents = half;
  s.yaw_radians = glm::radians(yawDegrees);
  return s;
}

NavObstacleShape Cylinder(Vec3 center, float radius, float height) {
  NavObstacleShape s;
  s.kind = NavObstacleShape::Kind::Cylinder;
  s.center = center;
  s.radius = radius;
  s.height = height;
  return s;
}

// Height decides the two raised boxes: the deck's underside is at 2.2 - 0.8 = 1.4 m, so it carves,
// while the sign's is at 4.5 - 0.2 = 4.3 m, so agents pass beneath.
INSTANTIATE_TEST_SUITE_P(
    Shapes, NavMeshCarving,
    ::testing::Values(CarveCase{"truck", Box({3, 1.5f, -2}, {1.25f, 1.5f, 4}, 0), true},
                      CarveCase{"turned truck", Box({-4, 1.5f, 5}, {1.25f, 1.5f, 4}, 30), true},
                      CarveCase{"long trailer across tiles", Box({0, 2, 0}, {1.3f, 2, 12}, 60), true},
                      CarveCase{"trailer deck above the ground", Box({0, 2.2f, 0}, {1.3f, 0.8f, 6}, 0), true},
                      CarveCase{"sign high overhead", Box({0, 4.5f, 0}, {1.3f, 0.2f, 6}, 0), false},
                      CarveCase{"post", Cylinder({6, 1, 6}, 0.8f, 2), true}),
    [](const auto& info) {
      std::string n = info.param.name;
      // GoogleTest accepts letters, digits and underscores in these names, so spaces are replaced.
      // The cast matters because isalnum is undefined for negative char values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(NavMesh, MovingAnObstacleCarvesOnlyItsNewPlace) {
  NavMesh mesh(Ground());
  const NavObstacleId id = mesh.AddObstacle(Box({-8, 1, 0}, {1, 1, 1}, 0));
  mesh.Update();
  EXPECT_FALSE(mesh.IsWalkable({-8, 0, 0}));
  // The same id is kept across moves. One update must both give back the old place and cut the new
  // one.
  mesh.MoveObstacle(id, Box({8, 1, 0}, {1, 1, 1}, 0));
  mesh.Update();
  EXPECT_TRUE(mesh.IsWalkable({-8, 0, 0}));
  EXPECT_FALSE(mesh.IsWalkable({8, 0, 0}));
  // Moved again before the mesh caught up: only the last place counts.
  mesh.MoveObstacle(id, Box({0, 1, 8}, {1, 1, 1}, 0));
  mesh.MoveObstacle(id, Box({0, 1, -8}, {1, 1, 1}, 0));
  mesh.Update();
  EXPECT_TRUE(mesh.IsWalkable({8, 0, 0}));
  EXPECT_TRUE(mesh.IsWalkable({0, 0, 8}));
  EXPECT_FALSE(mesh.IsWalkable({0, 0, -8}));
  // Three moves still leave one obstacle, not remnants of earlier places.
  EXPECT_EQ(mesh.ObstaclePieceCount(), 1);
}

TEST(NavMesh, RefusesObstaclesBeyondItsRoom) {
  NavMeshSettings settings;
  settings.max_obstacles = 4;
  NavMesh mesh(Ground(), settings);
  std::vector<NavObstacleId> ids;
  // The posts stand at x = -12, -6, 0 and 6, which fills the four places.
  for (int i = 0; i < 4; ++i) ids.push_back(mesh.AddObstacle(Cylinder({-12.0f + 6.0f * i, 1, 0}, 0.5f, 2)));
  for (NavObstacleId id : ids) EXPECT_NE(id, 0u);
  EXPECT_EQ(mesh.AddObstacle(Cylinder({0, 1, 10}, 0.5f, 2)), 0u);
  // Removal frees its place at once: the next add succeeds with no update in between.
  mesh.RemoveObstacle(ids[0]);
  EXPECT_NE(mesh.AddObstacle(Cylinder({0, 1, 10}, 0.5f, 2)), 0u);
  mesh.Update();
  EXPECT_TRUE(mesh.IsWalkable({-12, 0, 0}));
  EXPECT_FALSE(mesh.IsWalkable({0, 0, 10}));
  EXPECT_EQ(mesh.AddObstacle(Box({0, 1, 0}, {1, 1, NAN}, 0)), 0u);
}

}  // namespace
}  // namespace platform
