#pragma once
// The Detour objects behind the navigation system. Only engine/nav sources include this;
// everything else sees handles (an agent's crowd slot) and engine types.
#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuilder.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

namespace engine {

struct DetourDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

inline Vec3 ToVec3(const float* v) { return Vec3(v[0], v[1], v[2]); }

// Search boxes (half extents, metres) for snapping points onto the navmesh.
inline const Vec3 kAgentPlacementExtents{1.0f, 2.0f, 1.0f};  // an agent's feet
inline const Vec3 kDestinationExtents{2.0f, 3.0f, 2.0f};     // a destination or path end
inline const Vec3 kNearDestinationExtents{0.5f, 2.0f, 0.5f}; // tried first

// Polygon flags: every walkable polygon has kNavWalkableFlag; a closed gate's polygons also
// kNavClosedFlag, which every query and the crowd exclude.
constexpr unsigned short kNavWalkableFlag = 1;
constexpr unsigned short kNavClosedFlag = 2;
constexpr unsigned char kFirstGateArea = 1;
constexpr unsigned char kLastGateArea = 62;

// Most corners a straight path is cut into; longer paths end early (Detour's own limit on
// corridor length is 256 polygons).
constexpr int kMaxPathPolygons = 256;

// The baked navmesh, its query object and the crowd that moves the agents.
struct NavRuntime {
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
  std::unique_ptr<dtCrowd, DetourDeleter> crowd;
  dtQueryFilter filter;
  NavBakeSettings settings;

  bool Ready() const { return mesh && query; }
  void Reset() {
    crowd.reset();
    query.reset();
    mesh.reset();
  }

  // The navmesh point nearest `p` inside the box `p ± halfExtents`.
  bool FindNearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& nearest) const;
  // Polygon corridor and straight path (corners, `from` included) between two navmesh points.
  // `complete` is false when the corridor stops short of `toRef`.
  bool FindCorners(dtPolyRef fromRef, const Vec3& from, dtPolyRef toRef, const Vec3& to,
                   std::vector<Vec3>& corners, bool& complete) const;
  // Straight path along an existing corridor.
  void CornersAlong(const Vec3& from, const Vec3& to, const dtPolyRef* path, int count,
                    std::vector<Vec3>& corners) const;
};

}  // namespace engine
