/*
 * Collects loose triangles for the navigation mesh builder and makes them from simple shapes. The
 * shape builders check their sizes or indices, then feed corners through one triangle adder,
 * directly or by way of a quad helper that fixes the winding. That adder keeps three lists in
 * step: three vertices, three indices and one walkable flag per triangle, with no vertex shared
 * between triangles. Bad input is reported by throwing NavBuildError, and an empty mesh simply
 * gives an empty soup.
 */
#include "platform/nav/nav_geometry.h"

#include <cmath>
#include <string>

namespace platform {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Adds quad a-b-c-d as two triangles wound so their normal points along outward.
void AddQuad(NavGeometry& g, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, bool walkable) {
  // Swapping b and d walks the loop the other way round while keeping the a-c diagonal, so both
  // triangles flip together. For a 2 m box's top, b - a = (0,0,2) and c - a = (2,0,2) cross to
  // (0,4,0); against up that gives 4, so nothing is swapped.
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, d);
  g.AddTriangle(a, b, c, walkable);
  g.AddTriangle(a, c, d, walkable);
}

void RequirePositive(float value, const char* what) {
  // Written as a negated comparison so that NaN, which compares false, is refused too; infinity
  // needs the second test.
  if (!(value > 0.0f) || !std::isfinite(value))
    throw NavBuildError(std::string(what) + " must be a positive number, got " + std::to_string(value));
}

}  // namespace

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkable) {
  // Checked before the first insert, so a refused triangle leaves the three lists as they were.
  if (!Finite(a) || !Finite(b) || !Finite(c)) throw NavBuildError("walkable geometry has a vertex that is not a finite number");
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  walkable_.push_back(walkable ? 1 : 0);
}

void NavGeometry::Append(const NavGeometry& other, const Mat4& transform) {
  // The other soup's indices count from its own first vertex, so they shift by what is already
  // here: with 6 vertices present, its index 2 becomes 8.
  const int base = static_cast<int>(vertices_.size());
  vertices_.reserve(vertices_.size() + other.vertices_.size());
  for (const Vec3& v : other.vertices_) {
    // The 1 in the fourth place lets translation apply. The resulting w is dropped without a
    // divide, so transform has to be affine.
    const Vec3 w = Vec3(transform * Vec4(v, 1.0f));
    if (!Finite(w)) throw NavBuildError("walkable geometry has a vertex that is not a finite number");
    vertices_.push_back(w);
  }
  for (int i : other.indices_) indices_.push_back(base + i);
  walkable_.insert(walkable_.end(), other.walkable_.begin(), other.walkable_.end());
}

Vec3 NavGeometry::BoundsMin() const {
  if (vertices_.empty()) return Vec3(0.0f);
  // Starts from a real vertex; starting from zero would stretch the bounds to the origin for
  // geometry that lies wholly to one side of it.
  Vec3 m = vertices_.front();
  for (const Vec3& v : vertices_) m = glm::min(m, v);
  return m;
}

Vec3 NavGeometry::BoundsMax() const {
  if (vertices_.empty()) return Vec3(0.0f);
  Vec3 m = vertices_.front();
  for (const Vec3& v : vertices_) m = glm::max(m, v);
  return m;
}

NavGeometry BoxGeometry(const Vec3& size, bool walkable) {
  RequirePositive(size.x, "box size x");
  RequirePositive(size.y, "box size y");
  RequirePositive(size.z, "box size z");
  const Vec3 h = size * 0.5f;
  auto corner = [&](float sx, float sy, float sz) { return Vec3(sx * h.x, sy * h.y, sz * h.z); };
  NavGeometry g;
  // All six faces carry the same flag. The sides and bottom stay in the soup as solid matter, and
  // the slope limit keeps them from becoming ground.
  AddQuad(g, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), {0, 1, 0}, walkable);
  AddQuad(g, corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), {0, -1, 0}, walkable);
  AddQuad(g, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), {1, 0, 0}, walkable);
  AddQuad(g, corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), {-1, 0, 0}, walkable);
  AddQuad(g, corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), {0, 0, 1}, walkable);
  AddQuad(g, corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), {0, 0, -1}, walkable);
  return g;
}

NavGeometry PlaneGeometry(const Vec2& size, bool walkable) {
  RequirePositive(size.x, "plane size x");
  // The Vec2's y is the depth along z, which is why the message says z.
  RequirePositive(size.y, "plane size z");
  const float hx = size.x * 0.5f;
  const float hz = size.y * 0.5f;
  NavGeometry g;
  AddQuad(g, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {0, 1, 0}, walkable);
  return g;
}

NavGeometry HeightFieldGeometry(const Vec3& size, int samples_x, int samples_z, const std::vector<float>& heights,
                                bool walkable) {
  RequirePositive(size.x, "height field size x");
  RequirePositive(size.z, "height field size z");
  // Zero or negative is allowed here: it flattens or inverts the relief, and the faces still point
  // up.
  if (!std::isfinite(size.y)) throw NavBuildError("height field size y is not a finite number");
  if (samples_x < 2 || samples_z < 2)
    throw NavBuildError("a height field needs at least 2 by 2 samples, got " + std::to_string(samples_x) + " by " +
                        std::to_string(samples_z));
  const std::size_t expected = static_cast<std::size_t>(samples_x) * static_cast<std::size_t>(samples_z);
  if (heights.size() != expected)
    throw NavBuildError("a height field of " + std::to_string(samples_x) + " by " + std::to_string(samples_z) +
                        " samples needs " + std::to_string(expected) + " heights, got " + std::to_string(heights.size()));
  // n samples leave n - 1 gaps: 5 samples over 8 m stand 2 m apart, from -4 to 4.
  const float step_x = size.x / static_cast<float>(samples_x - 1);
  const float step_z = size.z / static_cast<float>(samples_z - 1);
  auto at = [&](int x, int z) {
    // With 5 samples per row, x = 1 and z = 2 read heights[11].
    return Vec3(-size.x * 0.5f + static_cast<float>(x) * step_x, heights[static_cast<std::size_t>(z * samples_x + x)] * size.y,
                -size.z * 0.5f + static_cast<float>(z) * step_z);
  };
  NavGeometry g;
  // One quad per grid cell, so 5 by 5 samples give 16 quads and 32 triangles. The upward part of
  // the normal AddQuad tests is step_x * step_z whatever the heights, so each cell is split along
  // the same diagonal, from (x, z) to (x + 1, z + 1).
  for (int z = 0; z + 1 < samples_z; ++z)
    for (int x = 0; x + 1 < samples_x; ++x)
      AddQuad(g, at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z), {0, 1, 0}, walkable);
  return g;
}

NavGeometry MeshGeometry(const std::vector<Vec3>& vertices, const std::vector<int>& indices, bool walkable) {
  if (indices.size() % 3 != 0)
    throw NavBuildError("a mesh needs three indices per triangle, got " + std::to_string(indices.size()));
  NavGeometry g;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    for (std::size_t k = 0; k < 3; ++k)
      if (indices[i + k] < 0 || static_cast<std::size_t>(indices[i + k]) >= vertices.size())
        throw NavBuildError("mesh index " + std::to_string(indices[i + k]) + " at position " + std::to_string(i + k) +
                            " is outside the " + std::to_string(vertices.size()) + " vertices");
    // The winding is taken from the index order as given; unlike the quads above, nothing turns a
    // face that points down.
    g.AddTriangle(vertices[static_cast<std::size_t>(indices[i])], vertices[static_cast<std::size_t>(indices[i + 1])],
                  vertices[static_cast<std::size_t>(indices[i + 2])], walkable);
  }
  return g;
}

}  // namespace platform
