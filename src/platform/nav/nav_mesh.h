#pragma once
// NavMesh: the walkable surface of a level, built by Recast from a triangle soup and kept by
// Detour as a grid of tiles, with obstacles carved into it.
//
// The builder erodes the walkable area by the agent radius, so an agent's centre may go
// anywhere on the mesh without its body touching a wall. Obstacles (boxes turned about the
// vertical, upright cylinders) are carved through Detour's tile cache: adding, moving or
// removing one only queues the change; Update() rebuilds the tiles it touches. An obstacle is
// carved with the same agent-radius margin as walls, and also blocks the ground up to an agent
// height below it, so agents do not walk under a trailer. Large boxes are carved as several
// pieces, since the tile cache lets one obstacle touch only a few tiles.
//
// Build errors (no walkable triangle, a level too large for the tile grid, bad settings) throw
// NavBuildError with what was wrong.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/nav/nav_geometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;

namespace platform {
namespace nav_internal {
struct TileCacheHelpers;
}

struct NavMeshSettings {
  float cell_size = 0.3f;        // m, horizontal voxel size
  float cell_height = 0.1f;      // m, vertical voxel size; the mesh may float up to this high
  float agent_height = 2.0f;     // m, clearance agents need
  float agent_radius = 0.5f;     // m, walls and obstacles are kept this far from agents' centres
  float agent_max_climb = 0.45f;  // m, highest step agents take
  float agent_max_slope = 45.0f;  // degrees
  int tile_cells = 64;           // cells along a tile side
  float region_min_size = 8.0f;   // cells; smaller islands are dropped
  float region_merge_size = 20.0f;
  float edge_max_error = 1.3f;    // cells, contour simplification
  int max_obstacles = 512;       // carved pieces at once
  // How far queries look for the mesh around a point (half sizes, m).
  Vec3 query_half_extents{2.0f, 4.0f, 2.0f};
};

struct NavObstacleShape {
  enum class Kind { Box, Cylinder };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};       // world centre of the shape
  Vec3 half_extents{0.5f};  // box, along its own axes
  float yaw_radians = 0.0f; // box, turn about +Y (forward +Z goes to (sin, 0, cos))
  float radius = 0.5f;     // cylinder
  float height = 2.0f;     // cylinder, full height
};

using NavObstacleId = std::uint32_t;  // 0 is no obstacle

class NavMesh {
 public:
  explicit NavMesh(const NavGeometry& geometry, const NavMeshSettings& settings = {});
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshSettings& Settings() const { return settings_; }
  int TileCount() const;
  int PolygonCount() const;

  // The closest point of the mesh within half_extents of p (default: the settings' extents).
  std::optional<Vec3> ClosestPoint(const Vec3& p, std::optional<Vec3> half_extents = {}) const;
  // Whether an agent's centre may stand at p: the mesh passes within tolerance of it.
  bool IsWalkable(const Vec3& p, float tolerance = 0.05f) const;
  // The corners of the shortest path from start to end, both ends included. Empty when either
  // end is off the mesh; ends at the reachable point closest to end when end cannot be reached.
  std::vector<Vec3> FindPath(const Vec3& start, const Vec3& end) const;

  // Obstacles. Returns 0 (and carves nothing) when the shape is faulty or there is no room.
  NavObstacleId AddObstacle(const NavObstacleShape& shape);
  // Re-carves an obstacle at its new pose; false (and nothing carved) when the new shape is
  // faulty or does not fit.
  bool MoveObstacle(NavObstacleId id, const NavObstacleShape& shape);
  void RemoveObstacle(NavObstacleId id);
  // Applies queued obstacle changes, rebuilding the tiles they touch.
  void Update();
  bool UpToDate() const;
  int ObstaclePieceCount() const { return pieces_in_use_; }

  // For the crowd.
  dtNavMesh& DetourMesh() const { return *navmesh_; }
  dtNavMeshQuery& Query() const { return *query_; }

 private:
  struct Op {
    enum class Kind { Add, Remove } kind;
    NavObstacleId id = 0;
    std::vector<NavObstacleShape> shapes;  // Add: pieces still to hand to the tile cache
    std::vector<std::uint32_t> refs;       // Remove: tile cache obstacles still to drop
  };

  void BuildTiles(const NavGeometry& geometry);
  std::optional<std::vector<NavObstacleShape>> Split(const NavObstacleShape& shape) const;
  void QueueRemoval(NavObstacleId id);
  bool Issue(Op& op);

  NavMeshSettings settings_;
  Vec3 origin_{0.0f};
  float tile_width_ = 0.0f;
  std::unique_ptr<nav_internal::TileCacheHelpers> helpers_;
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> navmesh_;
  std::unique_ptr<dtTileCache, void (*)(dtTileCache*)> tile_cache_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;

  NavObstacleId next_obstacle_id_ = 1;
  // Each live obstacle's pieces as carved or queued; a queued add fills in the refs.
  std::unordered_map<NavObstacleId, std::vector<std::uint32_t>> carved_;
  std::vector<Op> ops_;
  int pieces_in_use_ = 0;
};

}  // namespace platform
