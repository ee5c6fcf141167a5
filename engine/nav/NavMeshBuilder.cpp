/*
 * Turns the triangles of a scene into a tiled Detour navmesh. BuildNavMesh has PrepareJob work out
 * the grid, the voxel settings and the triangles near each tile, then BuildAllTiles runs BuildTile
 * over the tiles on several threads. Threads share the BakeJob, which is read-only by then, and
 * write to separate TileResults, so they need no locks. After the threads have joined, the calling
 * thread logs the collected problems and hands the packed tiles to the navmesh.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/nav/NavInternal.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace engine {

// The mesh comes from dtAllocNavMesh, so it has to go back through Detour's own allocator instead
// of plain delete.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast's messages, kept per tile so worker threads never touch the engine log.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::vector<std::string> problems;

 protected:
  // Runs on the baking thread, so it only stores the text; BuildNavMesh logs it once the threads
  // have joined. Progress messages are dropped.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    problems.emplace_back(msg, size_t(std::max(len, 0)));
  }
};

// Recast's working data for one tile, freed however the bake ends.
struct TileScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Starts with null data, and stays so when the tile has no walkable floor or its bake fails. A
// failure can add to problems, while an empty tile is no error.
struct TileResult {
  int x = 0, y = 0;
  unsigned char* data = nullptr;  // Detour tile data, owned by the navmesh once added
  int size = 0;
  int polygons = 0;
  std::vector<std::string> problems;
};

// What every tile shares: the voxel configuration and the whole scene's triangles.
struct BakeJob {
  // Both pointers are borrowed from BuildNavMesh's caller and must outlive the bake, which they do
  // because the threads are joined before it returns.
  const NavGeometry* geometry = nullptr;
  const NavBakeSettings* settings = nullptr;
  rcConfig base{};
  float bmin[3]{}, bmax[3]{};
  int tilesX = 0, tilesY = 0;
  std::vector<unsigned char> areas;  // per triangle: walkable or not, from its slope
  std::vector<float> triBounds;      // per triangle: min x, min z, max x, max z
  std::vector<std::vector<int>> tileTriangles;  // per tile (row by row): the triangles that may reach it
};


// Floor found inside a closed shape (the bottom of a tall box under its lid) is no floor.
void DropFloorInsideSolids(const NavGeometry& g, const rcConfig& cfg, rcCompactHeightfield& chf) {
  for (const NavSolid& solid : g.solids) {
    if (solid.boundsMax.x < cfg.bmin[0] || solid.boundsMin.x > cfg.bmax[0] || solid.boundsMax.z < cfg.bmin[2] ||
        solid.boundsMin.z > cfg.bmax[2]) {
      continue;
    }
    // World bounds become cell indices, clamped to this tile's grid. With cells of 0.3, a solid
    // that starts 1.0 from the grid's edge begins at cell floor(3.33) = 3.
    int x0 = std::max(0, int(std::floor((solid.boundsMin.x - chf.bmin[0]) / chf.cs)));
    int x1 = std::min(chf.width - 1, int(std::floor((solid.boundsMax.x - chf.bmin[0]) / chf.cs)));
    int z0 = std::max(0, int(std::floor((solid.boundsMin.z - chf.bmin[2]) / chf.cs)));
    int z1 = std::min(chf.height - 1, int(std::floor((solid.boundsMax.z - chf.bmin[2]) / chf.cs)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        const rcCompactCell& cell = chf.cells[x + z * chf.width];
        for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
          if (chf.areas[i] == RC_NULL_AREA) continue;
          // Half a voxel above the floor: a floor on top of the solid is outside it.
          Vec3 p(chf.bmin[0] + (float(x) + 0.5f) * chf.cs, chf.bmin[1] + (float(chf.spans[i].y) + 0.5f) * chf.ch,
                 chf.bmin[2] + (float(z) + 0.5f) * chf.cs);
          // With the grid's bottom at 0 and ch 0.2, a span at y 10 is tested at height 2.1. That
          // is above a solid ending at 2.0, so its top remains walkable, while a span at y 1 is
          // tested at 0.3 and dropped if the solid contains it.
          if (p.y > solid.boundsMin.y && p.y < solid.boundsMax.y && solid.Contains(p)) chf.areas[i] = RC_NULL_AREA;
        }
      }
    }
  }
}

// Takes one tile from triangles to packed Detour data: voxels, filters, compact field, erosion,
// regions, contours, polygons. The caller must have set out.x and out.y. Any early return leaves
// out.data null, and TileScratch frees what was allocated up to then.
void BuildTile(const BakeJob& job, TileResult& out) {
  BakeContext ctx;
  rcConfig cfg = job.base;
  const float tileWorld = float(cfg.tileSize) * cfg.cs;
  // The tile's y index runs along world z. With 64 cells of 0.25 a tile is 16 m wide, so tile x 2
  // starts 32 m from the job's corner.
  float tileMin[3] = {job.bmin[0] + out.x * tileWorld, job.bmin[1], job.bmin[2] + out.y * tileWorld};
  float tileMax[3] = {tileMin[0] + tileWorld, job.bmax[1], tileMin[2] + tileWorld};
  const float border = float(cfg.borderSize) * cfg.cs;
  // The grid reaches into the neighbours by the border, so erosion and regions at the seam see the
  // geometry on both sides. Without it the floor would shrink away from each tile's edge and leave
  // gaps between tiles.
  cfg.bmin[0] = tileMin[0] - border;
  cfg.bmin[1] = tileMin[1];
  cfg.bmin[2] = tileMin[2] - border;
  cfg.bmax[0] = tileMax[0] + border;
  cfg.bmax[1] = tileMax[1];
  cfg.bmax[2] = tileMax[2] + border;

  // Only the triangles that reach into this tile (with its border).
  std::vector<int> tris;
  // Runs parallel to tris, with one area for every three indices.
  std::vector<unsigned char> areas;
  const NavGeometry& g = *job.geometry;
  for (int t : job.tileTriangles[size_t(out.y) * size_t(job.tilesX) + size_t(out.x)]) {
    const float* b = &job.triBounds[size_t(t) * 4];
    // The bounds are stored as min x, min z, max x, max z, so b[1] and b[3] are compared with the
    // z components at index 2.
    if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
    // The indices still refer to the whole scene's vertices, which is why the full vertex array is
    // passed to the rasterizer below.
    tris.insert(tris.end(), g.triangles.begin() + t * 3, g.triangles.begin() + t * 3 + 3);
    areas.push_back(job.areas[size_t(t)]);
  }
  if (tris.empty()) return;

  TileScratch s;
  const int vertexCount = int(g.vertices.size() / 3);
  s.solid = rcAllocHeightfield();
  if (!s.solid || !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    out.problems.push_back("out of memory for the voxel grid");
    return;
  }
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), vertexCount, tris.data(), areas.data(),
                            int(areas.size()), *s.solid, cfg.walkableClimb)) {
    out.problems = std::move(ctx.problems);
    return;
  }
  // Drop what an agent cannot stand on: low overhangs it could step over stay walkable,
  // ledges it would fall from and spans without headroom do not.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
  // Must follow the low obstacle filter, which could otherwise make spans walkable again that this
  // one has ruled out as ledges.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);

  s.compact = rcAllocCompactHeightfield();
  if (!s.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.compact)) {
    out.problems = std::move(ctx.problems);
    return;
  }
  // Done before the erosion, so that the walkable area also shrinks back from the floor removed
  // here.
  DropFloorInsideSolids(g, cfg, *s.compact);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.compact)) {
    out.problems = std::move(ctx.problems);
    return;
  }
  // Gates after the erosion, as Recast marks volumes: their floor keeps its own area.
  for (const NavGateVolume& gate : g.gates) {
    if (gate.boundsMax.x < cfg.bmin[0] || gate.boundsMin.x > cfg.bmax[0] || gate.boundsMax.z < cfg.bmin[2] ||
        gate.boundsMin.z > cfg.bmax[2]) {
      continue;
    }
    // Recast changes the area only of spans that are still walkable, so a gate cannot open floor
    // that was blocked or eroded away.
    rcMarkBoxArea(&ctx, &gate.boundsMin.x, &gate.boundsMax.x, gate.area, *s.compact);
  }
  // The later steps use only the compact field, so the voxel grid can go early to lower peak
  // memory. The pointer is cleared because TileScratch frees it again at the end.
  rcFreeHeightField(s.solid);
  s.solid = nullptr;

  bool regions = false;
  const std::string& partition = job.settings->partition;
  if (partition == "monotone") {
    regions = rcBuildRegionsMonotone(&ctx, *s.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
  } else if (partition == "layers") {
    regions = rcBuildLayerRegions(&ctx, *s.compact, cfg.borderSize, cfg.minRegionArea);
  } else {
    // Any other partition name ends up here, the watershed method. It needs the distance field
    // first, and a failure there skips the regions.
    regions = rcBuildDistanceField(&ctx, *s.compact) &&
              rcBuildRegions(&ctx, *s.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
  }
  s.contours = rcAllocContourSet();
  if (!regions || !s.contours ||
      !rcBuildContours(&ctx, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours)) {
    out.problems = std::move(ctx.problems);
    return;
  }
  if (s.contours->nconts == 0) return;  // nothing walkable here

  s.polys = rcAllocPolyMesh();
  s.detail = rcAllocPolyMeshDetail();
  if (!s.polys || !s.detail || !rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.polys) ||
      !rcBuildPolyMeshDetail(&ctx, *s.polys, *s.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.detail)) {
    out.problems = std::move(ctx.problems);
    return;
  }
  if (s.polys->npolys == 0) return;
  // Polygons store 16-bit vertex indices, with 0xffff marking an unused corner, so Detour would
  // refuse such a tile. Checking here gives a message that says what to change.
  if (s.polys->nverts >= 0xffff) {
    out.problems.push_back("a tile has too many vertices; use a smaller tileSize or a larger cellSize");
    return;
  }
  // Recast leaves the flags at zero, and a Detour query filter passes only polygons that share a
  // flag with it. Without this loop no query would find the tile's polygons.
  for (int i = 0; i < s.polys->npolys; ++i) {
    s.polys->flags[i] = s.polys->areas[i] != RC_NULL_AREA ? kNavWalkableFlag : 0;
  }

  dtNavMeshCreateParams params;
  // Zeroing also leaves the off-mesh connection count at 0, so none are read.
  std::memset(&params, 0, sizeof(params));
  params.verts = s.polys->verts;
  params.vertCount = s.polys->nverts;
  params.polys = s.polys->polys;
  params.polyAreas = s.polys->areas;
  params.polyFlags = s.polys->flags;
  params.polyCount = s.polys->npolys;
  params.nvp = s.polys->nvp;
  params.detailMeshes = s.detail->meshes;
  params.detailVerts = s.detail->verts;
  params.detailVertsCount = s.detail->nverts;
  params.detailTris = s.detail->tris;
  params.detailTriCount = s.detail->ntris;
  // These three are in world units straight from the settings, not the rounded voxel counts used
  // for the bake.
  params.walkableHeight = job.settings->agentHeight;
  params.walkableRadius = job.settings->agentRadius;
  params.walkableClimb = job.settings->agentClimb;
  params.tileX = out.x;
  params.tileY = out.y;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds, so they describe the tile itself and not
  // the enlarged grid.
  rcVcopy(params.bmin, s.polys->bmin);
  rcVcopy(params.bmax, s.polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  // Packs copies of the arrays into one new block, so the Recast meshes may be freed when this
  // function returns.
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    out.problems.push_back("Detour could not pack a tile");
    out.data = nullptr;
    return;
  }
  out.polygons = s.polys->npolys;
}

// Fills the job before any thread starts. The geometry must not be empty, since the bounds start
// from its first vertex. False means there is nothing to bake or too many tiles, and the reason
// has been logged.
bool PrepareJob(const NavGeometry& geometry, const NavBakeSettings& st, BakeJob& job) {
  job.geometry = &geometry;
  job.settings = &st;
  const int vertexCount = int(geometry.vertices.size() / 3);
  rcCalcBounds(geometry.vertices.data(), vertexCount, job.bmin, job.bmax);
  if (st.bounded) {
    // The limits can only shrink the scene's bounds. They are two-dimensional, so their y is world
    // z, and the height range stays that of the geometry.
    job.bmin[0] = std::max(job.bmin[0], st.boundsMin.x);
    job.bmin[2] = std::max(job.bmin[2], st.boundsMin.y);
    job.bmax[0] = std::min(job.bmax[0], st.boundsMax.x);
    job.bmax[2] = std::min(job.bmax[2], st.boundsMax.y);
    if (job.bmin[0] >= job.bmax[0] || job.bmin[2] >= job.bmax[2]) {
      Log::Warning("navmesh: nothing of the scene lies within its bake bounds");
      return false;
    }
  }

  rcConfig& c = job.base;
  std::memset(&c, 0, sizeof(c));
  c.cs = st.cellSize;
  c.ch = st.cellHeight;
  c.walkableSlopeAngle = st.agentSlope;
  // Rounding errs on the strict side: height and radius go up, climb goes down. With ch 0.2, a
  // height of 1.7 gives 9 voxels and a climb of 0.5 gives 2. Recast needs a height of at least 3.
  c.walkableHeight = std::max(3, int(std::ceil(st.agentHeight / c.ch)));
  c.walkableClimb = int(std::floor(st.agentClimb / c.ch));
  c.walkableRadius = int(std::ceil(st.agentRadius / c.cs));
  c.maxEdgeLen = int(st.edgeMaxLength / c.cs);
  c.maxSimplificationError = st.edgeMaxError / c.cs;
  // Square metres become a cell count: 2 m² with cells of 0.5 is 8 cells.
  c.minRegionArea = int(st.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = int(st.mergeRegionArea / (c.cs * c.cs));
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.tileSize = std::max(16, int(st.tileSize / c.cs));
  // Must be at least the radius, because erosion eats that many cells in from a blocked edge; the
  // 3 extra cells are margin. A radius of 2 gives a border of 5, and a 64-cell tile then gets a
  // grid of 74.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.tileSize + c.borderSize * 2;
  // Never 0: this Recast build crashes building the detail mesh without samples.
  c.detailSampleDist = std::max(st.detailSampleDistance, c.cs);
  c.detailSampleMaxError = st.detailSampleMaxError;

  int gridW = 0, gridH = 0;
  rcCalcGridSize(job.bmin, job.bmax, c.cs, &gridW, &gridH);
  // Rounds up so that a partly filled last tile counts: 130 cells in tiles of 64 give (130 + 63) /
  // 64 = 3.
  job.tilesX = std::max(1, (gridW + c.tileSize - 1) / c.tileSize);
  job.tilesY = std::max(1, (gridH + c.tileSize - 1) / c.tileSize);
  // Tile and polygon numbers share 22 bits in BuildNavMesh. At this limit 14 go to the tile, which
  // leaves 8, or 256 polygons per tile.
  if (job.tilesX * job.tilesY > (1 << 14)) {
    Log::Error("navmesh: the scene needs " + std::to_string(job.tilesX * job.tilesY) +
               " tiles, more than a navmesh holds; raise tileSize or cellSize");
    return false;
  }

  const int triangleCount = geometry.TriangleCount();
  // Zero is Recast's unwalkable area. The marking below sets only triangles that face up within
  // the slope limit, so the winding of the triangles matters.
  job.areas.assign(size_t(triangleCount), 0);
  rcContext ctx(false);
  rcMarkWalkableTriangles(&ctx, st.agentSlope, geometry.vertices.data(), vertexCount,
                          geometry.triangles.data(), triangleCount, job.areas.data());
  job.triBounds.resize(size_t(triangleCount) * 4);
  // Each triangle goes to the tiles its bounds reach (borders included): a tile then looks
  // only at its own few instead of the whole scene's.
  job.tileTriangles.assign(size_t(job.tilesX) * size_t(job.tilesY), {});
  const float tileWorld = float(c.tileSize) * c.cs;
  const float border = float(c.borderSize) * c.cs;
  // With 16 m tiles, a 1 m border and origin 0, a triangle from 15.5 to 16.5 spans 14.5 to 17.5
  // and lands in tiles 0 and 1. One wholly outside the grid gets first above last, so the loops
  // below skip it.
  auto tileRange = [&](float lo, float hi, float origin, int count, int& first, int& last) {
    first = std::max(0, int(std::floor((lo - border - origin) / tileWorld)));
    last = std::min(count - 1, int(std::floor((hi + border - origin) / tileWorld)));
  };
  for (int t = 0; t < triangleCount; ++t) {
    float* b = &job.triBounds[size_t(t) * 4];
    b[0] = b[1] = INFINITY;
    b[2] = b[3] = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      const float* v = &geometry.vertices[size_t(geometry.triangles[size_t(t) * 3 + k]) * 3];
      b[0] = std::min(b[0], v[0]);
      b[1] = std::min(b[1], v[2]);
      b[2] = std::max(b[2], v[0]);
      b[3] = std::max(b[3], v[2]);
    }
    int x0, x1, z0, z1;
    tileRange(b[0], b[2], job.bmin[0], job.tilesX, x0, x1);
    tileRange(b[1], b[3], job.bmin[2], job.tilesY, z0, z1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) job.tileTriangles[size_t(z) * size_t(job.tilesX) + size_t(x)].push_back(t);
    }
  }
  return true;
}

// Tiles are independent: bake them on a few threads when there are several.
void BuildAllTiles(const BakeJob& job, std::vector<TileResult>& tiles) {
  // Sized before the threads start and not resized after, so the references they hold into it stay
  // valid.
  tiles.resize(size_t(job.tilesX) * size_t(job.tilesY));
  for (int y = 0; y < job.tilesY; ++y) {
    for (int x = 0; x < job.tilesX; ++x) {
      tiles[size_t(y) * size_t(job.tilesX) + size_t(x)].x = x;
      tiles[size_t(y) * size_t(job.tilesX) + size_t(x)].y = y;
    }
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to exactly one thread, and a thread that finishes a
    // cheap tile simply takes the next.
    for (size_t i = next++; i < tiles.size(); i = next++) BuildTile(job, tiles[i]);
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  unsigned threads = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8u);
  threads = std::min<unsigned>(threads, unsigned(tiles.size()));
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too; a single tile starts no extra thread.
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  // The workers refer to locals of this function, so they must finish before it returns.
  for (auto& t : pool) t.join();
}

}  // namespace

// Returns null when the geometry is empty, the job cannot be prepared, Detour fails to set up, or
// no tile was accepted. The report is optional, is reset first, and gets its time on every return
// through finish.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings, NavBakeReport* report) {
  auto start = std::chrono::steady_clock::now();
  NavBakeReport local;
  NavBakeReport& r = report ? *report : local;
  r = NavBakeReport{};
  r.triangles = geometry.TriangleCount();
  auto finish = [&](NavMeshPtr mesh) {
    r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return mesh;
  };
  if (geometry.Empty()) return finish(nullptr);

  BakeJob job;
  if (!PrepareJob(geometry, settings, job)) return finish(nullptr);
  std::vector<TileResult> tiles;
  BuildAllTiles(job, tiles);

  NavMeshPtr mesh(dtAllocNavMesh());
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  // Must be the same corner BuildTile measures from, or tile coordinates and positions would
  // disagree.
  rcVcopy(params.orig, job.bmin);
  params.tileWidth = float(job.base.tileSize) * job.base.cs;
  params.tileHeight = params.tileWidth;
  // Finds the fewest bits that number all tiles: 5 tiles need 3 bits, so maxTiles is 8 and 19 bits
  // remain for polygons. Keeping the sum at 22 leaves 10 bits of a 32-bit reference for the salt,
  // the least Detour accepts.
  int tileBits = 0;
  while ((1 << tileBits) < job.tilesX * job.tilesY) ++tileBits;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    // No tile has been added yet, so their data still belongs to this function.
    for (auto& t : tiles) dtFree(t.data);
    Log::Error("navmesh: Detour could not set up the navmesh");
    return finish(nullptr);
  }
  for (TileResult& t : tiles) {
    for (const std::string& p : t.problems) {
      Log::Warning("navmesh: tile " + std::to_string(t.x) + "," + std::to_string(t.y) + ": " + p);
    }
    if (!t.data) continue;
    // The flag passes ownership of the data to the mesh only when the call succeeds; a refused
    // tile is still ours to free.
    if (dtStatusFailed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(t.data);
      Log::Warning("navmesh: tile " + std::to_string(t.x) + "," + std::to_string(t.y) + " was refused");
      continue;
    }
    ++r.tiles;
    r.polygons += t.polygons;
  }
  if (r.tiles == 0) return finish(nullptr);
  return finish(std::move(mesh));
}

}  // namespace engine
