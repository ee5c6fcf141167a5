#pragma once
// Questions about the baked navmesh of a world (the current one when none is given).
// Every query answers false when the scene has no navmesh.
#include "engine/math/Math.h"

#include <vector>

namespace engine {

class World;

struct NavMeshHit {
  Vec3 position{0};  // the point on the navmesh (SamplePosition) or where a ray stopped
  Vec3 normal{0};    // Raycast: the edge's outward normal at the hit, zero when it got through
  float distance = 0;  // metres from the query point
  bool hit = false;
};

struct NavMeshPath {
  enum class Status { Complete, Partial, Invalid };
  Status status = Status::Invalid;
  // Where the path turns, from its start to its end, both on the navmesh. A partial path
  // ends at the reachable point nearest the destination.
  std::vector<Vec3> corners;
  float Length() const;
};

class NavMesh {
 public:
  static bool Available(World& world);

  // The navmesh point nearest `point` no more than `maxDistance` metres away.
  static bool SamplePosition(World& world, const Vec3& point, float maxDistance, NavMeshHit& hit);
  static bool SamplePosition(const Vec3& point, float maxDistance, NavMeshHit& hit);

  // A path between the navmesh points nearest `from` and `to` (each within 2 m across and 3 m
  // up or down). True only for a complete path; `path` also tells a partial one.
  static bool CalculatePath(World& world, const Vec3& from, const Vec3& to, NavMeshPath& path);
  static bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path);
  static bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

  // Walks a straight line along the navmesh surface from the point nearest `from` towards
  // `to`. True when an edge of the navmesh (a wall, a drop) stops it; `hit` says where.
  static bool Raycast(World& world, const Vec3& from, const Vec3& to, NavMeshHit& hit);
  static bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit);
};

}  // namespace engine
