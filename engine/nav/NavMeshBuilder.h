#pragma once
// The navmesh bake: scene geometry in, a Detour navigation mesh out (Recast underneath).
// The scene file's "settings": {"navmesh": {...}} choose the bake; every value is in metres or
// degrees and falls back to the default below when missing or unusable.
#include "engine/content/ContentError.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace engine {

struct NavBakeSettings {
  float agentRadius = 0.3f;      // metres kept clear of walls
  float agentHeight = 1.8f;      // metres of headroom an agent needs
  float agentClimb = 0.35f;      // highest step walked up or down, metres
  float agentSlope = 45.0f;      // steepest walkable slope, degrees
  float cellSize = 0.1f;         // voxel width, metres (smaller: finer and slower)
  float cellHeight = 0.05f;      // voxel height, metres
  float minRegionArea = 0.5f;    // islands smaller than this (m²) are dropped
  float mergeRegionArea = 4.0f;  // regions smaller than this (m²) merge into neighbours
  float edgeMaxLength = 12.0f;   // longest polygon edge along walls, metres (0: no limit)
  float edgeMaxError = 0.13f;    // how far a simplified wall edge may stray, metres
  float detailSampleDistance = 0.6f;   // height detail sampling, metres (at least one cell)
  float detailSampleMaxError = 0.05f;  // height detail error, metres
  float tileSize = 8.0f;         // navmesh tiles are squares of this side, metres; baked in parallel
  // "watershed" (best polygons), "monotone" (fastest), "layers" (tiles of stacked floors).
  std::string partition = "watershed";
  // Only ground within this rectangle is baked ("bounds": [minX, minZ, maxX, maxZ], metres):
  // the walkable part of a big outdoor scene, not the hills round it. Without it, everything.
  bool bounded = false;
  Vec2 boundsMin{0}, boundsMax{0};
};

// Reads the "navmesh" object of a scene's settings. Unknown keys and unusable values are
// added to `errors` naming `file` and the key ("navmesh.KEY"), and leave the default.
NavBakeSettings ReadNavBakeSettings(const nlohmann::json& sceneSettings, const std::string& file,
                                    ContentErrors& errors);

// A closed convex collider shape. Recast sees only surfaces, so a tall box would leave a
// walkable floor inside itself under its lid; floor found inside a solid is not walkable.
struct NavSolid {
  enum class Kind { Box, Sphere, Capsule, Cylinder } kind = Kind::Box;
  Mat4 worldToLocal{1};  // box: into the collider's local space (scale included)
  Vec3 centre{0};        // box: in local space; the others: in world space
  Vec3 halfSize{0};      // box, in local space
  Vec3 axis{0, 1, 0};    // capsule, cylinder: world unit axis
  float radius = 0;
  float halfLength = 0;  // capsule: of the straight part; cylinder: of the whole
  Vec3 boundsMin{0}, boundsMax{0};
  bool Contains(const Vec3& p) const;
};

// A gate's box (NavMeshGate): its walkable floor becomes polygons of their own area, so the
// gate can be closed for agents by flagging just those polygons.
struct NavGateVolume {
  Vec3 boundsMin{0}, boundsMax{0};
  unsigned char area = 0;  // 1..62; 63 is plain walkable floor
};

// Triangles in world space; the winding makes cross(b - a, c - a) point out of the solid.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  std::vector<NavSolid> solids;
  std::vector<NavGateVolume> gates;
  int TriangleCount() const { return int(triangles.size() / 3); }
  bool Empty() const { return triangles.empty(); }
};

struct NavBakeReport {
  int triangles = 0;  // input triangles
  int tiles = 0;      // tiles that hold polygons
  int polygons = 0;
  double milliseconds = 0;
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Bakes a tiled navmesh. Null when nothing walkable came out (no geometry, only walls, ...);
// Recast's own complaints go to the log.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavBakeSettings& settings,
                        NavBakeReport* report = nullptr);

}  // namespace engine
