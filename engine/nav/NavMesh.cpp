/*
 * Answers point, path and ray questions on the navmesh through Detour. The public calls get the
 * runtime from the world's NavMeshSystem, snap their start points to the mesh with FindNearest,
 * and then run the query with the runtime's shared filter. A path is found in two stages: a
 * corridor of polygons first, then the corners of the straight line pulled through it. Result
 * arguments are reset before anything can fail, so a caller does not see values from an earlier
 * query.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>

namespace engine {

// --- The runtime's queries -----------------------------------------------------------------

bool NavRuntime::FindNearest(const Vec3& p, const Vec3& halfExtents, dtPolyRef& ref, Vec3& nearest) const {
  if (!Ready()) return false;
  float out[3];
  ref = 0;
  // Detour reports success with a zero ref when no polygon lies in the box, so both the status and
  // the ref are checked.
  if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, out)) || !ref) return false;
  nearest = ToVec3(out);
  return true;
}

void NavRuntime::CornersAlong(const Vec3& from, const Vec3& to, const dtPolyRef* path, int count,
                              std::vector<Vec3>& corners) const {
  corners.clear();
  if (!Ready() || count <= 0) return;
  float points[kMaxPathPolygons * 3];
  int n = 0;
  query->findStraightPath(&from.x, &to.x, path, count, points, nullptr, nullptr, &n, kMaxPathPolygons);
  // If the query fails, n is 0 and the corners stay empty, which FindCorners reports as failure.
  for (int i = 0; i < n; ++i) corners.push_back(ToVec3(&points[i * 3]));
}

bool NavRuntime::FindCorners(dtPolyRef fromRef, const Vec3& from, dtPolyRef toRef, const Vec3& to,
                             std::vector<Vec3>& corners, bool& complete) const {
  corners.clear();
  complete = false;
  if (!Ready()) return false;
  dtPolyRef path[kMaxPathPolygons];
  int count = 0;
  dtStatus status = query->findPath(fromRef, toRef, &from.x, &to.x, &filter, path, &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;
  // When the goal cannot be reached, findPath still succeeds with a corridor to the polygon it got
  // closest with, so success alone does not mean arrival.
  complete = path[count - 1] == toRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  Vec3 end = to;
  if (!complete) {
    // Stop at the point of the last polygon nearest the destination.
    float closest[3];
    if (dtStatusSucceed(query->closestPointOnPoly(path[count - 1], &to.x, closest, nullptr))) end = ToVec3(closest);
  }
  CornersAlong(from, end, path, count, corners);
  return !corners.empty();
}

// --- Public queries ------------------------------------------------------------------------

namespace {

const NavRuntime* RuntimeOf(World& world) {
  auto* system = world.GetSystem<NavMeshSystem>();
  if (!system || !system->Runtime().Ready()) return nullptr;
  return &system->Runtime();
}

World* CurrentOrNull() { return World::Current(); }

}  // namespace

float NavMeshPath::Length() const {
  float sum = 0;
  for (size_t i = 1; i < corners.size(); ++i) sum += Distance(corners[i - 1], corners[i]);
  return sum;
}

bool NavMesh::Available(World& world) { return RuntimeOf(world) != nullptr; }

bool NavMesh::SamplePosition(World& world, const Vec3& point, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit{};
  const NavRuntime* rt = RuntimeOf(world);
  // Written as a negation so that NaN is refused along with negative distances.
  if (!rt || !(maxDistance >= 0)) return false;
  dtPolyRef ref;
  Vec3 nearest;
  // The cap keeps the search box finite when maxDistance is infinite.
  float reach = std::min(maxDistance, 1e4f);
  if (!rt->FindNearest(point, Vec3(reach), ref, nearest)) return false;
  float d = Distance(point, nearest);
  // The box reaches further at its corners than maxDistance does: with 1.5, a point offset by (1,
  // 1, 1) is inside the box but about 1.73 away.
  if (d > maxDistance) return false;
  hit.position = nearest;
  hit.distance = d;
  hit.hit = true;
  return true;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit) {
  World* w = CurrentOrNull();
  hit = NavMeshHit{};
  return w && SamplePosition(*w, point, maxDistance, hit);
}

// True only for a complete path. A partial one returns false but still fills the corners and sets
// the status to Partial, so callers that accept it must look at the status.
bool NavMesh::CalculatePath(World& world, const Vec3& from, const Vec3& to, NavMeshPath& path) {
  path = NavMeshPath{};
  const NavRuntime* rt = RuntimeOf(world);
  if (!rt) return false;
  dtPolyRef fromRef, toRef;
  Vec3 start, end;
  if (!rt->FindNearest(from, kDestinationExtents, fromRef, start) ||
      !rt->FindNearest(to, kDestinationExtents, toRef, end)) {
    return false;
  }
  bool complete = false;
  if (!rt->FindCorners(fromRef, start, toRef, end, path.corners, complete)) return false;
  path.status = complete ? NavMeshPath::Status::Complete : NavMeshPath::Status::Partial;
  return complete;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  World* w = CurrentOrNull();
  path = NavMeshPath{};
  return w && CalculatePath(*w, from, to, path);
}

// The corners are replaced whatever the result; false with corners present means a partial path.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  NavMeshPath path;
  bool ok = CalculatePath(from, to, path);
  corners = std::move(path.corners);
  return ok;
}

// True means the ray was blocked. False covers both a clear ray and one that could not be run; a
// clear one still fills in position and distance. Distance is measured from the snapped start, not
// from `from`.
bool NavMesh::Raycast(World& world, const Vec3& from, const Vec3& to, NavMeshHit& hit) {
  hit = NavMeshHit{};
  const NavRuntime* rt = RuntimeOf(world);
  if (!rt) return false;
  dtPolyRef startRef;
  Vec3 start;
  if (!rt->FindNearest(from, kAgentPlacementExtents, startRef, start)) return false;
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxPathPolygons];
  int visitedCount = 0;
  if (dtStatusFailed(rt->query->raycast(startRef, &start.x, &to.x, &rt->filter, &t, normal, visited,
                                        &visitedCount, kMaxPathPolygons))) {
    return false;
  }
  // Detour reports FLT_MAX when nothing stops the ray.
  bool blocked = t <= 1.0f;
  // t is a fraction of the way to the target: from x = 0 to x = 8, t = 0.25 stops at x = 2.
  Vec3 end = blocked ? start + (to - start) * t : to;
  // The ray runs in the ground plane; give the end the navmesh height where it stopped.
  if (visitedCount > 0) {
    float h = end.y;
    // The last visited polygon is the one the ray ended in. If it gives no height there, the
    // interpolated one is kept.
    if (dtStatusSucceed(rt->query->getPolyHeight(visited[visitedCount - 1], &end.x, &h))) end.y = h;
  }
  hit.position = end;
  hit.normal = blocked ? ToVec3(normal) : Vec3(0);
  hit.distance = Distance(start, end);
  hit.hit = blocked;
  return blocked;
}

bool NavMesh::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit) {
  World* w = CurrentOrNull();
  hit = NavMeshHit{};
  return w && Raycast(*w, from, to, hit);
}

}  // namespace engine
