/*
 * Turns a triangle soup into a tiled Detour navigation mesh, answers point and path queries on it,
 * and cuts obstacles out of it while it is in use. Construction checks the settings, voxelises the
 * soup tile by tile with Recast, stores the resulting layers in a tile cache and builds the mesh
 * tiles from them. Obstacle calls only queue work and reserve room for their pieces; Update hands
 * the pieces to the tile cache, which rebuilds the tiles they touch. Queries therefore see an
 * obstacle change only after the next Update.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {
namespace nav_internal {

// Tiles are kept uncompressed: levels are small and a rebuild then skips a decode.
struct PlainCompressor final : dtTileCacheCompressor {
  // A plain copy has the size of its input, so this bound is exact.
  int maxCompressedSize(const int buffer_size) override { return buffer_size; }
  dtStatus compress(const unsigned char* buffer, const int buffer_size, unsigned char* compressed,
                    const int max_compressed_size, int* compressed_size) override {
    if (buffer_size > max_compressed_size) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(buffer_size));
    *compressed_size = buffer_size;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressed_size, unsigned char* buffer,
                      const int max_buffer_size, int* buffer_size) override {
    if (compressed_size > max_buffer_size) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressed_size));
    *buffer_size = compressed_size;
    return DT_SUCCESS;
  }
};

// Every polygon the tile cache makes is plain walkable ground.
struct GroundMeshProcess final : dtTileCacheMeshProcess {
  // A default dtQueryFilter, as the queries here use, accepts only polygons with at least one flag
  // set. Left at 0, the ground would be invisible to them.
  void process(dtNavMeshCreateParams* params, unsigned char* poly_areas, unsigned short* poly_flags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      poly_areas[i] = 0;
      poly_flags[i] = kWalkFlag;
    }
  }
  static constexpr unsigned short kWalkFlag = 1;
};

// The tile cache receives bare pointers to these three at init and goes on using them for each
// rebuild, so they must live as long as it does.
struct TileCacheHelpers {
  dtTileCacheAlloc alloc;
  PlainCompressor compressor;
  GroundMeshProcess mesh_process;
};

}  // namespace nav_internal

namespace {

// Requests handed to the tile cache between two drains: each piece touches at most
// DT_MAX_TOUCHED_TILES tiles and one drain rebuilds at most 64, so 8 never overflow it.
constexpr int kRequestsPerDrain = 8;
// Split refuses a box that would need more pieces than this.
constexpr int kMaxPiecesPerObstacle = 64;
// Caps both the polygons a path crosses and the corners it is returned with.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxQueryNodes = 4096;

// One stored layer. The buffer is allocated by Detour and has to be released with dtFree unless
// the tile cache takes it over.
struct LayerData {
  unsigned char* data = nullptr;
  int size = 0;
};

void RequireSetting(bool ok, const std::string& what) {
  if (!ok) throw NavBuildError("navigation mesh setting " + what);
}

// Each condition states what is allowed, so a NaN setting compares false and is refused.
// BuildTiles divides by the cell sizes and narrows the tile size to a byte, relying on these
// ranges.
void CheckSettings(const NavMeshSettings& s) {
  RequireSetting(s.cell_size > 0.0f, "cellSize must be positive");
  RequireSetting(s.cell_height > 0.0f, "cellHeight must be positive");
  // With a cell height of 0.2 the agent must be at least 0.6 high, which keeps the voxel height
  // computed later at 3 or more.
  RequireSetting(s.agent_height >= 3.0f * s.cell_height, "agentHeight must be at least three cell heights");
  RequireSetting(s.agent_radius >= 0.0f, "agentRadius must not be negative");
  RequireSetting(s.agent_max_climb >= 0.0f, "agentMaxClimb must not be negative");
  // Below 90 degrees the cosine stays above zero, so a vertical face cannot pass as ground.
  RequireSetting(s.agent_max_slope >= 0.0f && s.agent_max_slope < 90.0f, "agentMaxSlope must be in [0, 90)");
  // The upper limit comes from the layer header, which holds width and height in one byte each.
  RequireSetting(s.tile_cells >= 16 && s.tile_cells <= 255, "tileCells must be in [16, 255]");
  // An obstacle reference in the tile cache has 16 bits for its index.
  RequireSetting(s.max_obstacles > 0 && s.max_obstacles < 65536, "maxObstacles must be in [1, 65535]");
  RequireSetting(s.query_half_extents.x > 0 && s.query_half_extents.y > 0 && s.query_half_extents.z > 0,
                 "queryHalfExtents must be positive");
}

// Smallest power of two not below v: 5 gives 8, 8 gives 8, and 0 or 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Exact for powers of two, which is what NextPow2 hands over: 8 gives 3.
int Log2(int pow2) {
  int bits = 0;
  while ((1 << bits) < pow2) ++bits;
  return bits;
}

}  // namespace

NavMesh::NavMesh(const NavGeometry& geometry, const NavMeshSettings& settings)
    : settings_(settings),
      helpers_(std::make_unique<nav_internal::TileCacheHelpers>()),
      navmesh_(nullptr, dtFreeNavMesh),
      tile_cache_(nullptr, dtFreeTileCache),
      query_(nullptr, dtFreeNavMeshQuery) {
  // Must come before any use of the settings, since BuildTiles divides by the cell sizes.
  CheckSettings(settings_);
  if (geometry.Empty()) throw NavBuildError("no walkable geometry to build a navigation mesh from");
  tile_width_ = static_cast<float>(settings_.tile_cells) * settings_.cell_size;
  BuildTiles(geometry);
}

// Defined here because the helpers' type is complete only in this file, and destroying the pointer
// to them needs the full type.
NavMesh::~NavMesh() = default;

// Works in two passes, because the tile cache and the mesh must be told their tile count at init
// and that is known only once every tile has been split into layers. The first pass voxelises and
// collects layers; the second sizes both structures, hands the layers over and builds the
// polygons.
void NavMesh::BuildTiles(const NavGeometry& geometry) {
  const NavMeshSettings& s = settings_;
  const float cs = s.cell_size;
  const float ch = s.cell_height;
  // A margin so walls standing on the outer edge still carve their side. Recast puts a surface
  // at the top of its voxel: starting the voxels just under one cell below the lowest surface
  // keeps that surface (the ground, usually) at its true height rather than a cell above.
  const Vec3 bmin = geometry.BoundsMin() - Vec3(cs, ch * 0.999f, cs);
  const Vec3 bmax = geometry.BoundsMax() + Vec3(cs, ch, cs);
  origin_ = bmin;

  int grid_w = 0, grid_h = 0;
  rcCalcGridSize(&bmin.x, &bmax.x, cs, &grid_w, &grid_h);
  const int ts = s.tile_cells;
  // Rounded up so a part-filled last tile still exists: 100 cells in tiles of 48 make 3.
  const int tiles_x = (grid_w + ts - 1) / ts;
  const int tiles_z = (grid_h + ts - 1) / ts;

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Height and radius round up and climb rounds down, so voxel sizes err towards refusing a spot.
  // With ch = 0.3, a height of 2.0 becomes 7 cells and a climb of 0.5 becomes 1.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cs));
  cfg.maxSimplificationError = s.edge_max_error;
  cfg.minRegionArea = static_cast<int>(s.region_min_size * s.region_min_size);
  cfg.mergeRegionArea = static_cast<int>(s.region_merge_size * s.region_merge_size);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = ts;
  // Each tile is voxelised with a rim of its neighbours' geometry. Without it the ledge filter and
  // the erosion would treat the tile's edge as a drop or wall and open gaps between tiles. The
  // layer builder cuts the rim off again. A radius of 3 cells gives a border of 6, so a 48-cell
  // tile works on 60.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = ts + cfg.borderSize * 2;
  cfg.height = ts + cfg.borderSize * 2;

  // Vertices as Recast wants them, and each triangle binned into the tiles its bounds touch.
  const auto& verts = geometry.Vertices();
  const auto& tris = geometry.Indices();
  std::vector<float> flat;
  flat.reserve(verts.size() * 3);
  for (const Vec3& v : verts) flat.insert(flat.end(), {v.x, v.y, v.z});
  std::vector<std::vector<int>> binned(static_cast<std::size_t>(tiles_x * tiles_z));
  const float border = static_cast<float>(cfg.borderSize) * cs;
  for (std::size_t t = 0; t < geometry.TriangleCount(); ++t) {
    Vec3 lo = verts[static_cast<std::size_t>(tris[t * 3])];
    Vec3 hi = lo;
    for (int k = 1; k < 3; ++k) {
      lo = glm::min(lo, verts[static_cast<std::size_t>(tris[t * 3 + k])]);
      hi = glm::max(hi, verts[static_cast<std::size_t>(tris[t * 3 + k])]);
    }
    // Bounds are widened by the border because a triangle outside a tile can still lie in its rim.
    // With 10 m tiles and a 1.2 m border, a triangle from 9 to 9.5 m goes into tiles 0 and 1: 7.8
    // / 10 floors to 0 and 10.7 / 10 to 1. The clamps keep the result on the grid.
    const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - border - bmin.x) / tile_width_)));
    const int x1 = std::min(tiles_x - 1, static_cast<int>(std::floor((hi.x + border - bmin.x) / tile_width_)));
    const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - border - bmin.z) / tile_width_)));
    const int z1 = std::min(tiles_z - 1, static_cast<int>(std::floor((hi.z + border - bmin.z) / tile_width_)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) binned[static_cast<std::size_t>(z * tiles_x + x)].push_back(static_cast<int>(t));
  }

  // False switches off Recast's logging and timers.
  rcContext ctx(false);
  std::vector<LayerData> layers;
  // Releases the buffers still in the list; the catch below runs it when any step throws.
  auto free_layers = [&] {
    for (auto& l : layers) dtFree(l.data);
    layers.clear();
  };
  try {
    std::vector<int> tile_tris;
    std::vector<unsigned char> areas;
    for (int tz = 0; tz < tiles_z; ++tz) {
      for (int tx = 0; tx < tiles_x; ++tx) {
        const auto& bin = binned[static_cast<std::size_t>(tz * tiles_x + tx)];
        // A tile without triangles gets no layer; building its mesh tiles later finds nothing to
        // do and succeeds.
        if (bin.empty()) continue;
        rcConfig tcfg = cfg;
        // The rim is a whole number of cells, so neighbouring tiles sample the same voxel grid.
        // The height range is shared by all tiles for the same reason.
        tcfg.bmin[0] = bmin.x + static_cast<float>(tx) * tile_width_ - border;
        tcfg.bmin[1] = bmin.y;
        tcfg.bmin[2] = bmin.z + static_cast<float>(tz) * tile_width_ - border;
        tcfg.bmax[0] = bmin.x + static_cast<float>(tx + 1) * tile_width_ + border;
        tcfg.bmax[1] = bmax.y;
        tcfg.bmax[2] = bmin.z + static_cast<float>(tz + 1) * tile_width_ + border;

        tile_tris.clear();
        for (int t : bin)
          for (int k = 0; k < 3; ++k) tile_tris.push_back(tris[static_cast<std::size_t>(t * 3 + k)]);
        const int nt = static_cast<int>(bin.size());
        // Cleared for each tile because the marking below only sets triangles that are flat enough
        // and leaves the others' values alone.
        areas.assign(bin.size(), 0);
        rcMarkWalkableTriangles(&ctx, tcfg.walkableSlopeAngle, flat.data(), static_cast<int>(verts.size()),
                                tile_tris.data(), nt, areas.data());
        // These triangles are still rasterised, so they fill space and block agents, but their
        // surface does not count as ground.
        for (std::size_t i = 0; i < bin.size(); ++i)
          if (!geometry.Walkable()[static_cast<std::size_t>(bin[i])]) areas[i] = RC_NULL_AREA;

        std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
        std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                                 rcFreeCompactHeightfield);
        std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> lset(rcAllocHeightfieldLayerSet(),
                                                                                     rcFreeHeightfieldLayerSet);
        if (!solid || !chf || !lset) throw NavBuildError("out of memory while building the navigation mesh");
        if (!rcCreateHeightfield(&ctx, *solid, tcfg.width, tcfg.height, tcfg.bmin, tcfg.bmax, cs, ch) ||
            !rcRasterizeTriangles(&ctx, flat.data(), static_cast<int>(verts.size()), tile_tris.data(), areas.data(), nt,
                                  *solid, tcfg.walkableClimb))
          throw NavBuildError("could not rasterize the walkable geometry of tile " + std::to_string(tx) + "," +
                              std::to_string(tz));
        // The order matters. This filter makes low steps above walkable ground walkable, which
        // would undo the ledge filter if it ran after it. The last one drops ground with too
        // little headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, tcfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, tcfg.walkableHeight, *solid);
        // Turns the solid voxels into the open space above them, pulls the ground back from its
        // edges by the agent radius so that an agent's centre may stand anywhere left, then
        // separates floors that overlap, such as a bridge and the ground under it, into flat
        // layers.
        if (!rcBuildCompactHeightfield(&ctx, tcfg.walkableHeight, tcfg.walkableClimb, *solid, *chf) ||
            !rcErodeWalkableArea(&ctx, tcfg.walkableRadius, *chf) ||
            !rcBuildHeightfieldLayers(&ctx, *chf, tcfg.borderSize, tcfg.walkableHeight, *lset))
          throw NavBuildError("could not build the walkable layers of tile " + std::to_string(tx) + "," +
                              std::to_string(tz));

        for (int i = 0; i < lset->nlayers; ++i) {
          const rcHeightfieldLayer& layer = lset->layers[i];
          dtTileCacheLayerHeader header{};
          header.magic = DT_TILECACHE_MAGIC;
          header.version = DT_TILECACHE_VERSION;
          header.tx = tx;
          header.ty = tz;
          // Tells apart the floors stacked in one grid column.
          header.tlayer = i;
          dtVcopy(header.bmin, layer.bmin);
          dtVcopy(header.bmax, layer.bmax);
          // Fits a byte because a layer without its rim is tile_cells wide, at most 255.
          header.width = static_cast<unsigned char>(layer.width);
          header.height = static_cast<unsigned char>(layer.height);
          header.minx = static_cast<unsigned char>(layer.minx);
          header.maxx = static_cast<unsigned char>(layer.maxx);
          header.miny = static_cast<unsigned char>(layer.miny);
          header.maxy = static_cast<unsigned char>(layer.maxy);
          header.hmin = static_cast<unsigned short>(layer.hmin);
          header.hmax = static_cast<unsigned short>(layer.hmax);
          LayerData out;
          if (dtStatusFailed(dtBuildTileCacheLayer(&helpers_->compressor, &header, layer.heights, layer.areas,
                                                   layer.cons, &out.data, &out.size)))
            throw NavBuildError("could not store a walkable layer of tile " + std::to_string(tx) + "," +
                                std::to_string(tz));
          // From here the list owns the buffer Detour allocated, so a later throw releases it.
          layers.push_back(out);
        }
      }
    }
    if (layers.empty())
      throw NavBuildError("the walkable geometry has no surface an agent of height " + std::to_string(s.agent_height) +
                          " m and radius " + std::to_string(s.agent_radius) + " m can stand on");

    // Counts layers, not grid columns, since each layer becomes its own tile.
    const int max_tiles = NextPow2(static_cast<int>(layers.size()));
    const int tile_bits = Log2(max_tiles);
    if (tile_bits > 14)
      throw NavBuildError("the level needs " + std::to_string(layers.size()) +
                          " navigation tiles, more than 16384; raise cellSize or tileCells");

    dtTileCacheParams tcp{};
    dtVcopy(tcp.orig, &bmin.x);
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = ts;
    tcp.height = ts;
    // The tile cache wants these in world units, unlike the voxel counts in cfg.
    tcp.walkableHeight = s.agent_height;
    tcp.walkableRadius = s.agent_radius;
    tcp.walkableClimb = s.agent_max_climb;
    tcp.maxSimplificationError = s.edge_max_error;
    tcp.maxTiles = max_tiles;
    tcp.maxObstacles = s.max_obstacles;
    tile_cache_.reset(dtAllocTileCache());
    if (!tile_cache_ || dtStatusFailed(tile_cache_->init(&tcp, &helpers_->alloc, &helpers_->compressor,
                                                       &helpers_->mesh_process)))
      throw NavBuildError("could not set up the navigation tile cache");

    dtNavMeshParams nmp{};
    // Origin and tile size match the tile cache's, so the same tx and tz name the same tile in
    // both.
    dtVcopy(nmp.orig, &bmin.x);
    nmp.tileWidth = tile_width_;
    nmp.tileHeight = tile_width_;
    nmp.maxTiles = max_tiles;
    // A 32-bit polygon reference shares its bits between tile, polygon and a reuse counter that
    // needs at least 10, which leaves 22. 100 layers round up to 128 tiles, taking 7 bits and
    // leaving 15, or 32768 polygons per tile. At the limit of 14 tile bits a tile may hold 256.
    nmp.maxPolys = 1 << (22 - tile_bits);
    navmesh_.reset(dtAllocNavMesh());
    if (!navmesh_ || dtStatusFailed(navmesh_->init(&nmp)))
      throw NavBuildError("could not set up the navigation mesh");

    while (!layers.empty()) {
      LayerData l = layers.back();
      // Taken off the list before the call so each buffer has one owner. On success the tile cache
      // frees it, on failure the branch below does, and the catch frees only those still listed.
      // Left in the list, a buffer could be freed twice.
      layers.pop_back();
      if (dtStatusFailed(tile_cache_->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        dtFree(l.data);
        throw NavBuildError("could not add a walkable layer to the navigation tile cache");
      }
    }
  } catch (...) {
    free_layers();
    throw;
  }

  for (int tz = 0; tz < tiles_z; ++tz)
    for (int tx = 0; tx < tiles_x; ++tx)
      if (dtStatusFailed(tile_cache_->buildNavMeshTilesAt(tx, tz, navmesh_.get())))
        throw NavBuildError("could not build navigation tile " + std::to_string(tx) + "," + std::to_string(tz) +
                            "; it may hold more polygons than the tile grid allows");
  // Layers alone do not prove there is ground: they may still yield no polygons.
  if (PolygonCount() == 0)
    throw NavBuildError("the walkable geometry has no surface an agent of height " + std::to_string(s.agent_height) +
                        " m and radius " + std::to_string(s.agent_radius) + " m can stand on");

  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(navmesh_.get(), kMaxQueryNodes)))
    throw NavBuildError("could not set up navigation queries");
}

int NavMesh::TileCount() const {
  int count = 0;
  const dtNavMesh& nav = *navmesh_;
  // getMaxTiles is the capacity, a power of two, so unused slots are passed over by their missing
  // header.
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = nav.getTile(i); tile && tile->header) ++count;
  return count;
}

int NavMesh::PolygonCount() const {
  int count = 0;
  const dtNavMesh& nav = *navmesh_;
  // The sum follows the mesh as it stands, so carving obstacles changes it.
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = nav.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

std::optional<Vec3> NavMesh::ClosestPoint(const Vec3& p, std::optional<Vec3> half_extents) const {
  const Vec3 ext = half_extents.value_or(settings_.query_half_extents);
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  Vec3 nearest(0.0f);
  // The search also succeeds when the box holds no polygon and then leaves the reference at 0, so
  // both have to be tested.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &ext.x, &filter, &ref, &nearest.x)) || !ref) return std::nullopt;
  return nearest;
}

bool NavMesh::IsWalkable(const Vec3& p, float tolerance) const {
  // Look only a little sideways, but an agent height up and down for the surface.
  const auto nearest = ClosestPoint(p, Vec3(tolerance, settings_.agent_height, tolerance));
  if (!nearest) return false;
  const float dx = nearest->x - p.x;
  const float dz = nearest->z - p.z;
  // The box search can return a point beyond the tolerance, in a corner for instance. With a
  // tolerance of 0.1, a point off by 0.08 in x and z gives 0.0128, more than 0.01, and is refused.
  // The height difference is not measured.
  return dx * dx + dz * dz <= tolerance * tolerance;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a string
// through it to get the corners. An end with no mesh nearby, or a failed search, gives an empty
// path. An unreachable goal gives a path to the closest place reached.
std::vector<Vec3> NavMesh::FindPath(const Vec3& start, const Vec3& end) const {
  const Vec3& ext = settings_.query_half_extents;
  dtQueryFilter filter;
  dtPolyRef start_ref = 0, end_ref = 0;
  Vec3 from(0.0f), to(0.0f);
  if (dtStatusFailed(query_->findNearestPoly(&start.x, &ext.x, &filter, &start_ref, &from.x)) || !start_ref) return {};
  if (dtStatusFailed(query_->findNearestPoly(&end.x, &ext.x, &filter, &end_ref, &to.x)) || !end_ref) return {};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  // Succeeds for an unreachable goal too, so the last polygon has to be compared with the goal's
  // below.
  if (dtStatusFailed(query_->findPath(start_ref, end_ref, &from.x, &to.x, &filter, polys.data(), &count, kMaxPathPolys)) ||
      count == 0)
    return {};
  // A partial path ends on the last polygon reached: aim for its point closest to the goal.
  if (polys[static_cast<std::size_t>(count - 1)] != end_ref)
    query_->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], &end.x, &to.x, nullptr);
  std::vector<Vec3> corners(kMaxPathPolys);
  int ncorners = 0;
  // Detour writes plain floats, three per corner, straight into the vector, which relies on Vec3
  // being three packed floats.
  if (dtStatusFailed(query_->findStraightPath(&from.x, &to.x, polys.data(), count, &corners[0].x, nullptr, nullptr,
                                              &ncorners, kMaxPathPolys)))
    return {};
  corners.resize(static_cast<std::size_t>(ncorners));
  return corners;
}

// ---- obstacles -----------------------------------------------------------------------------

std::optional<std::vector<NavObstacleShape>> NavMesh::Split(const NavObstacleShape& shape) const {
  // The mesh is already eroded for the agent's centre, so an obstacle has to grow by the radius
  // sideways. It also grows downwards by the agent height, so that one hanging too low to walk
  // under cuts the floor beneath it.
  const float r = settings_.agent_radius;
  const float h = settings_.agent_height;
  auto finite = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
  if (!finite(shape.center) || !finite(shape.half_extents) || !std::isfinite(shape.yaw_radians) ||
      !std::isfinite(shape.radius) || !std::isfinite(shape.height))
    return std::nullopt;
  // The bounds of a piece must fit a tile so it touches at most two tiles each way.
  const float max_span = tile_width_ * 0.99f;
  std::vector<NavObstacleShape> pieces;
  if (shape.kind == NavObstacleShape::Kind::Cylinder) {
    if (shape.radius < 0.0f || shape.height < 0.0f) return std::nullopt;
    NavObstacleShape c = shape;
    c.radius = shape.radius + r;
    c.height = shape.height + h;
    // Keeps the top where it was and lowers only the bottom. Centre 1, height 2 and agent height 2
    // give height 4 and centre 0, so the span goes from 0..2 to -2..2.
    c.center.y = shape.center.y + shape.height * 0.5f - c.height * 0.5f;
    // A cylinder cannot be cut into smaller ones, so one too wide for a tile is refused.
    if (2.0f * c.radius > max_span) return std::nullopt;
    pieces.push_back(c);
    return pieces;
  }
  if (shape.half_extents.x < 0.0f || shape.half_extents.y < 0.0f || shape.half_extents.z < 0.0f) return std::nullopt;
  const float hx = shape.half_extents.x + r;
  const float hz = shape.half_extents.z + r;
  const float top = shape.center.y + shape.half_extents.y;
  const float bottom = shape.center.y - shape.half_extents.y - h;
  // A square turned by 45 degrees spans about 1.41 times its side, so pieces are sized for the
  // worst yaw. With 9.6 m tiles max_span is 9.504, and hx = 5 gives 14.1 / 9.504, rounded up to 2
  // pieces.
  const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * 1.41f * hx / max_span)));
  const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * 1.41f * hz / max_span)));
  if (nx * nz > kMaxPiecesPerObstacle) return std::nullopt;
  // The box's own axes in the world. Pieces keep the yaw of the whole, so stepping along these
  // axes lays them edge to edge.
  const Vec3 right(std::cos(shape.yaw_radians), 0.0f, -std::sin(shape.yaw_radians));
  const Vec3 forward(std::sin(shape.yaw_radians), 0.0f, std::cos(shape.yaw_radians));
  const float px = hx / static_cast<float>(nx);
  const float pz = hz / static_cast<float>(nz);
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      NavObstacleShape p = shape;
      // Centres of equal strips: hx = 6 in 3 pieces gives px = 2 and offsets -4, 0 and 4.
      const float ox = -hx + px * (2.0f * static_cast<float>(ix) + 1.0f);
      const float oz = -hz + pz * (2.0f * static_cast<float>(iz) + 1.0f);
      p.center = shape.center + right * ox + forward * oz;
      p.center.y = (top + bottom) * 0.5f;
      p.half_extents = Vec3(px, (top - bottom) * 0.5f, pz);
      pieces.push_back(p);
    }
  return pieces;
}

// Returns 0 when the shape is refused or its pieces do not fit under max_obstacles. Otherwise the
// room is reserved at once, while the cutting waits for Update.
NavObstacleId NavMesh::AddObstacle(const NavObstacleShape& shape) {
  auto pieces = Split(shape);
  if (!pieces) return 0;
  const int n = static_cast<int>(pieces->size());
  if (pieces_in_use_ + n > settings_.max_obstacles) return 0;
  const NavObstacleId id = next_obstacle_id_++;
  // Skips 0 when the counter wraps, since 0 means no obstacle.
  if (next_obstacle_id_ == 0) next_obstacle_id_ = 1;
  // Creates an empty entry, which marks the id as known before any of its pieces reaches the tile
  // cache.
  carved_[id];
  pieces_in_use_ += n;
  ops_.push_back(Op{Op::Kind::Add, id, std::move(*pieces), {}});
  return id;
}

// Takes back whatever an obstacle has, whether still queued or already carved, and returns its
// reserved pieces at once. An addition may be half done, with some shapes left in its op and the
// rest held as references in carved_, so both places are handled. The id itself stays known.
void NavMesh::QueueRemoval(NavObstacleId id) {
  auto it = carved_.find(id);
  if (it == carved_.end()) return;
  // Pieces not yet handed to the tile cache are simply dropped.
  for (auto op = ops_.begin(); op != ops_.end();) {
    if (op->kind == Op::Kind::Add && op->id == id) {
      pieces_in_use_ -= static_cast<int>(op->shapes.size());
      op = ops_.erase(op);
    } else {
      ++op;
    }
  }
  if (!it->second.empty()) {
    pieces_in_use_ -= static_cast<int>(it->second.size());
    ops_.push_back(Op{Op::Kind::Remove, id, {}, std::move(it->second)});
  }
  // A moved-from vector has no guaranteed content; clearing it ensures a second removal finds
  // nothing to queue.
  it->second.clear();
}

bool NavMesh::MoveObstacle(NavObstacleId id, const NavObstacleShape& shape) {
  if (!carved_.contains(id)) return false;
  auto pieces = Split(shape);
  // The old pieces go first so their room counts for the new shape. When that shape is refused the
  // obstacle carves nothing, but its id stays valid for another move.
  QueueRemoval(id);
  if (!pieces || pieces_in_use_ + static_cast<int>(pieces->size()) > settings_.max_obstacles) return false;
  pieces_in_use_ += static_cast<int>(pieces->size());
  ops_.push_back(Op{Op::Kind::Add, id, std::move(*pieces), {}});
  return true;
}

void NavMesh::RemoveObstacle(NavObstacleId id) {
  // Before the erase, because it reads the references from the entry. It also drops queued
  // additions, which would otherwise create the entry again when issued.
  QueueRemoval(id);
  carved_.erase(id);
}

// Hands over one piece, taken from the back, and shrinks the op only on success. A refused piece
// stays in place, so the op can go on from there in a later round.
bool NavMesh::Issue(Op& op) {
  if (op.kind == Op::Kind::Remove) {
    if (dtStatusFailed(tile_cache_->removeObstacle(op.refs.back()))) return false;
    op.refs.pop_back();
    return true;
  }
  const NavObstacleShape& s = op.shapes.back();
  dtObstacleRef ref = 0;
  dtStatus status;
  if (s.kind == NavObstacleShape::Kind::Cylinder) {
    // Detour places a cylinder by the centre of its base, but a box by its middle.
    const Vec3 base(s.center.x, s.center.y - s.height * 0.5f, s.center.z);
    status = tile_cache_->addObstacle(&base.x, s.radius, s.height, &ref);
  } else {
    status = tile_cache_->addBoxObstacle(&s.center.x, &s.half_extents.x, s.yaw_radians, &ref);
  }
  if (dtStatusFailed(status)) return false;
  op.shapes.pop_back();
  // Kept because removing the piece later needs this reference.
  carved_[op.id].push_back(ref);
  return true;
}

// Alternates between handing over a few pieces and letting the tile cache rebuild, until the queue
// is empty. The rebuild comes before the exit test, so the last pieces handed over are carved as
// well.
void NavMesh::Update() {
  bool up_to_date = false;
  for (int round = 0; round < 100000; ++round) {
    int issued = 0;
    bool blocked = false;
    // Works strictly from the front: a move is queued as a removal followed by an addition, and
    // the old pieces must leave first. A refusal ends the batch and is tried again after the tile
    // cache has worked.
    while (!ops_.empty() && issued < kRequestsPerDrain && !blocked) {
      Op& op = ops_.front();
      if (Issue(op)) {
        ++issued;
        if ((op.kind == Op::Kind::Add ? op.shapes.size() : op.refs.size()) == 0) ops_.erase(ops_.begin());
      } else {
        blocked = true;
      }
    }
    up_to_date = false;
    for (int i = 0; i < 256 && !up_to_date; ++i) tile_cache_->update(0.0f, navmesh_.get(), &up_to_date);
    if (ops_.empty()) break;
    // A refusal while work was still under way may clear up, so only an idle tile cache counts as
    // final. Keeping the op would repeat the same refusal round after round.
    if (issued == 0 && up_to_date) {
      // The tile cache refused a piece with nothing in flight: it has no room for it.
      Op& op = ops_.front();
      if (op.kind == Op::Kind::Add) {
        // Returns the room for the shapes not placed. A removal has nothing to return, as
        // QueueRemoval gave its room back when it was queued.
        pieces_in_use_ -= static_cast<int>(op.shapes.size());
        op.shapes.clear();
      } else {
        op.refs.clear();
      }
      ops_.erase(ops_.begin());
    }
  }
}

// False from the moment a change is queued until Update has worked through the queue.
bool NavMesh::UpToDate() const { return ops_.empty(); }

}  // namespace platform
