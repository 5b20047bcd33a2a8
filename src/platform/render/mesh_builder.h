#pragma once
// Procedural meshes. Each is built once at unit size and scaled per object, so every box in a
// scene shares one vertex buffer and draws in one instanced call.
//   Box      1 x 1 x 1, centred
//   Cylinder diameter 1, height 1 along Y, centred
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane    1 x 1 in XZ, facing +Y
//   Sphere   diameter 1
// Triangles wind counter-clockwise seen from outside in a right-handed frame.
#include <cstdint>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"

namespace platform {

enum class MeshKind { Box, Cylinder, Cone, Plane, Sphere };

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;

  std::size_t TriangleCount() const { return indices.size() / 3; }
};

MeshData BuildBox();
MeshData BuildCylinder(int segments);
MeshData BuildCone(int segments);
MeshData BuildPlane(int subdivisions);
MeshData BuildSphere(int segments);
MeshData BuildMesh(MeshKind kind, int segments);

// A grid of resolution x resolution heights (row-major, rows along +Z), spanning size.x by
// size.z from the origin, heights scaled by size.y. UVs run 0..1 over the whole grid.
MeshData BuildHeightField(const std::vector<float>& heights, int resolution, const Vec3& size);

// A run of indices and the box its vertices fill.
struct MeshRange {
  std::size_t first_index = 0;
  std::size_t index_count = 0;
  Vec3 lo{0.0f}, hi{0.0f};
};
// The same height field with its indices grouped into square chunks of chunk_cells cells, so
// a renderer can skip the chunks a view does not see.
MeshData BuildHeightField(const std::vector<float>& heights, int resolution, const Vec3& size, int chunk_cells,
                          std::vector<MeshRange>& chunks);

}  // namespace platform

template <>
struct platform::EnumNames<platform::MeshKind> {
  static constexpr std::array<std::string_view, 5> names{"Box", "Cylinder", "Cone", "Plane", "Sphere"};
};
