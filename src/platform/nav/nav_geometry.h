#pragma once
// NavGeometry: the triangle soup a navigation mesh is built from, in world units (metres).
//
// Faces that agents may stand on point up: counter-clockwise seen from above. Every triangle
// is solid to the mesh builder; only upward faces no steeper than the slope limit become
// walkable, and a triangle added as not walkable (water, a roof) never does.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/engine/math.h"

namespace platform {

// Faulty geometry or settings handed to the navigation mesh builder.
struct NavBuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class NavGeometry {
 public:
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkable = true);
  // Appends another soup with its vertices mapped through transform.
  void Append(const NavGeometry& other, const Mat4& transform = Mat4(1.0f));

  const std::vector<Vec3>& Vertices() const { return vertices_; }
  // Three per triangle.
  const std::vector<int>& Indices() const { return indices_; }
  // One per triangle: 1 may become walkable, 0 never.
  const std::vector<std::uint8_t>& Walkable() const { return walkable_; }
  std::size_t TriangleCount() const { return walkable_.size(); }
  bool Empty() const { return walkable_.empty(); }

  // Lowest and highest corners; both zero when empty.
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  std::vector<std::uint8_t> walkable_;
};

// A closed box centred on the origin; size is the full edge lengths.
NavGeometry BoxGeometry(const Vec3& size, bool walkable = true);
// A flat rectangle in the XZ plane centred on the origin, facing up.
NavGeometry PlaneGeometry(const Vec2& size, bool walkable = true);
// A grid of samplesX by samplesZ heights (row-major: z rows of x samples, each 0..1) spanning
// size.x by size.z centred on the origin, raised to height * size.y.
NavGeometry HeightFieldGeometry(const Vec3& size, int samples_x, int samples_z, const std::vector<float>& heights,
                                bool walkable = true);
// An indexed mesh (three indices per triangle); throws NavBuildError on a bad index.
NavGeometry MeshGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices, bool walkable = true);

}  // namespace platform
