/*
 * Generates vertex and index lists for unit solids, a flat grid and a terrain of heights. Vertices
 * go in through AddVertex, and triangles refer to them by the index it returned or by arithmetic
 * on the order they went in, so a change to a vertex loop must be matched in the index loop beside
 * it. Corner order decides which side faces out. The chunked height field reuses the plain one's
 * vertices and regroups only the triangles.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Two triangles a-b-c, a-c-d (counter-clockwise as given).
void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A flat disc at height y facing up (+1) or down (-1).
void AddCap(MeshData& m, int segments, float y, float facing) {
  // The cap shares no vertices with a side wall, because its flat normal differs from the wall's
  // outward one.
  const std::uint32_t centre = AddVertex(m, {0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * i / segments;
    const float x = std::cos(a) * 0.5f, z = std::sin(a) * 0.5f;
    AddVertex(m, {x, y, z}, {0, facing, 0}, {0.5f + x, 0.5f + z});
  }
  for (int i = 0; i < segments; ++i) {
    const std::uint32_t a = first + i, b = first + i + 1;
    // Angles run from +X towards +Z, which is clockwise seen from above, so the upward cap swaps a
    // and b to wind counter-clockwise for its viewer.
    if (facing > 0) m.indices.insert(m.indices.end(), {centre, b, a});
    else m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

}  // namespace

MeshData BuildBox() {
  MeshData m;
  struct Face {
    Vec3 normal, u, v;
  };
  // In each row u cross v gives the normal, so the corners a, b, d, e run counter-clockwise from
  // outside; for the first, (0,0,-1) x (0,1,0) = (1,0,0). Faces share no corners, as each needs
  // its own normal and UVs: 24 vertices, 36 indices.
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const Vec3 c = f.normal * 0.5f;
    const std::uint32_t a = AddVertex(m, c - f.u * 0.5f - f.v * 0.5f, f.normal, {0, 0});
    const std::uint32_t b = AddVertex(m, c + f.u * 0.5f - f.v * 0.5f, f.normal, {1, 0});
    const std::uint32_t d = AddVertex(m, c + f.u * 0.5f + f.v * 0.5f, f.normal, {1, 1});
    const std::uint32_t e = AddVertex(m, c - f.u * 0.5f + f.v * 0.5f, f.normal, {0, 1});
    AddQuad(m, a, b, d, e);
  }
  return m;
}

MeshData BuildCylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  const std::uint32_t first = 0;
  // One column more than there are segments: the first and last stand in the same place but need u
  // = 0 and u = 1, or the last quad would run the texture backwards.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * kPi * i / segments;
    const Vec3 n(std::cos(a), 0, std::sin(a));
    const float u = static_cast<float>(i) / segments;
    AddVertex(m, {n.x * 0.5f, -0.5f, n.z * 0.5f}, n, {u, 0});
    AddVertex(m, {n.x * 0.5f, 0.5f, n.z * 0.5f}, n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Columns went in as bottom, top pairs, so column i starts at 2 * i; for i = 3 the quad joins
    // 6, 7, 9 and 8.
    const std::uint32_t b0 = first + 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    AddQuad(m, b0, t0, t1, b1);
  }
  AddCap(m, segments, 0.5f, 1.0f);
  AddCap(m, segments, -0.5f, -1.0f);
  return m;
}

MeshData BuildCone(int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
  // Each segment has its own apex vertex, since a shared tip could hold only one normal and one u.
  // Both sit midway across the segment: with 4 segments the first spans 0 to 90 degrees, and its
  // tip faces 45 with u = 0.125.
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * kPi * i / segments, a1 = 2.0f * kPi * (i + 1) / segments, am = (a0 + a1) * 0.5f;
    const Vec3 n0(std::cos(a0) * nr, ny, std::sin(a0) * nr), n1(std::cos(a1) * nr, ny, std::sin(a1) * nr);
    const Vec3 nm(std::cos(am) * nr, ny, std::sin(am) * nr);
    const std::uint32_t b0 = AddVertex(m, {std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f}, n0, {static_cast<float>(i) / segments, 0});
    const std::uint32_t b1 = AddVertex(m, {std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f}, n1, {static_cast<float>(i + 1) / segments, 0});
    const std::uint32_t apex = AddVertex(m, {0, 0.5f, 0}, nm, {(i + 0.5f) / segments, 1});
    m.indices.insert(m.indices.end(), {b0, apex, b1});
  }
  AddCap(m, segments, -0.5f, -1.0f);
  return m;
}

MeshData BuildPlane(int subdivisions) {
  const int n = std::max(subdivisions, 1);
  MeshData m;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(z) / n;
      AddVertex(m, {u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v});
    }
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Rows are n + 1 vertices long, so d lies one row further along +Z than a. Going a, d, c, b
      // turns from +Z to +X, which faces +Y.
      const std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + (n + 1) + 1, d = a + (n + 1);
      AddQuad(m, a, d, c, b);
    }
  return m;
}

MeshData BuildSphere(int segments) {
  // Half as many stacks as slices, as latitude spans half the angle: 24 segments give 24 slices,
  // 12 stacks and 13 x 25 = 325 vertices.
  const int slices = std::max(segments, 3), stacks = std::max(segments / 2, 2);
  MeshData m;
  for (int s = 0; s <= stacks; ++s) {
    const float phi = kPi * s / stacks;  // from the north pole
    for (int i = 0; i <= slices; ++i) {
      const float theta = 2.0f * kPi * i / slices;
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      AddVertex(m, n * 0.5f, n, {static_cast<float>(i) / slices, 1.0f - static_cast<float>(s) / stacks});
    }
  }
  for (int s = 0; s < stacks; ++s)
    for (int i = 0; i < slices; ++i) {
      const std::uint32_t a = s * (slices + 1) + i, b = a + 1, c = a + (slices + 1) + 1, d = a + (slices + 1);
      // In the first and last stacks two corners meet at the pole, so one of the quad's triangles
      // has no area and the other closes the ball.
      AddQuad(m, a, b, c, d);
    }
  return m;
}

MeshData BuildMesh(MeshKind kind, int segments) {
  switch (kind) {
    case MeshKind::Box: return BuildBox();
    case MeshKind::Cylinder: return BuildCylinder(segments);
    case MeshKind::Cone: return BuildCone(segments);
    case MeshKind::Plane: return BuildPlane(1);
    case MeshKind::Sphere: return BuildSphere(segments);
  }
  // Reached only by a value outside the enumerators, which gets a box.
  return BuildBox();
}

MeshData BuildHeightField(const std::vector<float>& heights, int resolution, const Vec3& size) {
  MeshData m;
  const int n = resolution;
  // Below 2 there is no cell to divide the size by, and a list of the wrong length would be read
  // out of bounds; both give an empty mesh.
  if (n < 2 || heights.size() != static_cast<std::size_t>(n) * n) return m;
  const float dx = size.x / (n - 1), dz = size.z / (n - 1);
  // Clamping lets border vertices ask for neighbours outside the grid. The normal leans away from
  // the rise: heights of 0 and 2 either side along x, with dx = 1, give (0 - 2) / 2 = -1, so it
  // points along (-1, 1, 0).
  auto h = [&](int x, int z) {
    x = std::clamp(x, 0, n - 1);
    z = std::clamp(z, 0, n - 1);
    return heights[static_cast<std::size_t>(z) * n + x] * size.y;
  };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // Central differences give smooth normals across cells.
      const Vec3 normal = glm::normalize(Vec3((h(x - 1, z) - h(x + 1, z)) / (2 * dx), 1.0f, (h(x, z - 1) - h(x, z + 1)) / (2 * dz)));
      AddVertex(m, {x * dx, h(x, z), z * dz}, normal, {static_cast<float>(x) / (n - 1), static_cast<float>(z) / (n - 1)});
    }
  for (int z = 0; z < n - 1; ++z)
    for (int x = 0; x < n - 1; ++x) {
      const std::uint32_t a = z * n + x, b = a + 1, c = a + n + 1, d = a + n;
      AddQuad(m, a, d, c, b);
    }
  return m;
}

MeshData BuildHeightField(const std::vector<float>& heights, int resolution, const Vec3& size, int chunk_cells,
                          std::vector<MeshRange>& chunks) {
  chunks.clear();
  MeshData m = BuildHeightField(heights, resolution, size);
  if (m.positions.empty()) return m;
  // A step of 0 would keep the chunk loops from ever advancing.
  const int n = resolution, step = std::max(chunk_cells, 1);
  // The vertices stay in grid order, and neighbouring chunks share those on their border.
  m.indices.clear();
  // Chunks at the far edges are cut short: 5 cells in chunks of 2 start at 0, 2 and 4, the last
  // one cell wide.
  for (int cz = 0; cz < n - 1; cz += step)
    for (int cx = 0; cx < n - 1; cx += step) {
      MeshRange range;
      range.first_index = m.indices.size();
      // The box starts inside out, so the first vertex sets both corners.
      range.lo = Vec3(1e30f);
      range.hi = Vec3(-1e30f);
      for (int z = cz; z < std::min(cz + step, n - 1); ++z)
        for (int x = cx; x < std::min(cx + step, n - 1); ++x) {
          const std::uint32_t a = z * n + x, b = a + 1, c = a + n + 1, d = a + n;
          AddQuad(m, a, d, c, b);
          for (std::uint32_t v : {a, b, c, d}) {
            range.lo = glm::min(range.lo, m.positions[v]);
            range.hi = glm::max(range.hi, m.positions[v]);
          }
        }
      range.index_count = m.indices.size() - range.first_index;
      chunks.push_back(range);
    }
  return m;
}
}  // namespace platform
