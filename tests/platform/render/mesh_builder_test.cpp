/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. ExpectWellFormed
 * tests what every mesh must satisfy, namely matching array sizes, unit normals, indices in range
 * and outward winding, while BoundsOf gives the extent to compare with the expected box. Height
 * fields are then checked for scaling, slope and rejected input, and for being cut into chunks
 * without losing triangles.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh_builder.h"

using namespace platform;

namespace {

struct Bounds {
  // The box starts inside out, so the first point sets both corners; a mesh without points leaves
  // it that way.
  Vec3 lo{1e9f}, hi{-1e9f};
};
Bounds BoundsOf(const MeshData& m) {
  Bounds b;
  for (const Vec3& p : m.positions) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

// Every triangle must face the way its vertex normals point, or culling hides the outside.
void ExpectWellFormed(const MeshData& m) {
  // A failed ASSERT leaves this helper but not the test that called it, so the caller's later
  // checks still run.
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    // The range check must come before the positions are read below, as a bad index would read
    // past the array.
    ASSERT_LT(std::max({a, b, c}), m.positions.size());
    // The cross product points to the side from which a, b, c run counter-clockwise, and its
    // length is twice the triangle's area, so a collapsed triangle gives nearly zero and has no
    // side to test.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::length(face) < 1e-6f) continue;  // the sphere's poles
    EXPECT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0.0f) << "triangle " << t / 3;
  }
}

}  // namespace

TEST(MeshBuilder, UnitMeshesFaceOutwardsAndFillTheirBox) {
  struct Case {
    MeshKind kind;
    Vec3 lo, hi;
  };
  const Case cases[] = {
      {MeshKind::Box, Vec3(-0.5f), Vec3(0.5f)},
      {MeshKind::Cylinder, Vec3(-0.5f), Vec3(0.5f)},
      {MeshKind::Cone, Vec3(-0.5f), Vec3(0.5f)},
      {MeshKind::Sphere, Vec3(-0.5f), Vec3(0.5f)},
      {MeshKind::Plane, Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)},
  };
  for (const Case& c : cases) {
    // The trace adds the mesh kind to failures inside the helpers, which would otherwise not say
    // which case they belong to.
    SCOPED_TRACE(EnumNames<MeshKind>::names[static_cast<std::size_t>(c.kind)]);
    const MeshData m = BuildMesh(c.kind, 16);
    ExpectWellFormed(m);
    const Bounds b = BoundsOf(m);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.lo[i], c.lo[i], 1e-4f);
      EXPECT_NEAR(b.hi[i], c.hi[i], 1e-4f);
    }
  }
}

TEST(MeshBuilder, HeightFieldFollowsItsHeights) {
  const int n = 5;
  std::vector<float> heights(n * n, 0.0f);
  const MeshData flat = BuildHeightField(heights, n, {40, 10, 20});
  ExpectWellFormed(flat);
  // Five samples per side make 4 x 4 cells of two triangles each, 32 in all.
  EXPECT_EQ(flat.TriangleCount(), static_cast<std::size_t>(2 * (n - 1) * (n - 1)));
  for (const Vec3& normal : flat.normals) EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
  const Bounds b = BoundsOf(flat);
  EXPECT_NEAR(b.hi.x, 40.0f, 1e-4f);
  EXPECT_NEAR(b.hi.z, 20.0f, 1e-4f);

  // A ramp up along +X: normals lean back towards -X, heights scale by size.y.
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) heights[z * n + x] = x / float(n - 1);
  const MeshData ramp = BuildHeightField(heights, n, {40, 10, 20});
  ExpectWellFormed(ramp);
  EXPECT_NEAR(BoundsOf(ramp).hi.y, 10.0f, 1e-4f);
  // This is the middle vertex. A rise of 10 over 40 is a slope of 0.25, which gives a unit normal
  // with x of about -0.24.
  EXPECT_LT(ramp.normals[2 * n + 2].x, -0.1f);
  // The list still holds 25 heights while a side of 4 needs 16.
  EXPECT_TRUE(BuildHeightField(heights, 4, {1, 1, 1}).positions.empty()) << "a count that does not match builds nothing";
}

TEST(MeshBuilder, HeightFieldChunksCoverEveryTriangleOnce) {
  const int n = 21;
  std::vector<float> heights(n * n);
  // The heights run unevenly from 0 to 1 yet are the same on each run, so the chunks get differing
  // bounds and a failure can be repeated.
  for (int i = 0; i < n * n; ++i) heights[i] = (i * 37 % 11) / 10.0f;
  std::vector<MeshRange> chunks;
  const MeshData whole = BuildHeightField(heights, n, {50, 5, 30});
  const MeshData chunked = BuildHeightField(heights, n, {50, 5, 30}, 8, chunks);
  ASSERT_EQ(chunks.size(), 9u);  // 20 cells per side in chunks of 8: 3 x 3
  EXPECT_EQ(chunked.indices.size(), whole.indices.size());
  std::size_t next = 0;
  for (const MeshRange& c : chunks) {
    // Each chunk must begin where the last one ended, so none overlap or leave a gap; with the
    // final total equal to the index count, every triangle is covered exactly once.
    EXPECT_EQ(c.first_index, next) << "chunks follow each other";
    next += c.index_count;
    for (std::size_t i = c.first_index; i < c.first_index + c.index_count; ++i) {
      const Vec3& p = chunked.positions[chunked.indices[i]];
      // There is no tolerance here: a chunk's box must truly contain every vertex that its
      // triangles use.
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, c.lo)) && glm::all(glm::lessThanEqual(p, c.hi)));
    }
  }
  EXPECT_EQ(next, chunked.indices.size());
}
