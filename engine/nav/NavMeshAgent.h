#pragma once
// An agent that walks its object over the navmesh (a member of the scene's Detour crowd).
//
// The crowd owns the position: each frame, after Update, the object is moved to the agent's
// place (plus `baseOffset`) and turned towards where it walks. Placing the object from
// outside (transform.SetPosition) moves the agent there as well, keeping its destination.
// Halting and placing is: isStopped = true; ResetPath(); Warp(p); SetDestination(p); then the
// object's position = p. The agent then stands at p and walks again at the next
// SetDestination, because Warp gives a fresh agent: no path, not stopped.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;
class NavMeshSystem;
struct NavRuntime;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // top speed, m/s
  float acceleration = 8.0f;      // m/s², also used to brake
  float angularSpeed = 120.0f;    // how fast the object turns to face its way, degrees/s
  float stoppingDistance = 0.0f;  // stops this far (along the path) before the destination, m
  bool autoBraking = true;        // slow down in time to stop at the stopping distance
  float radius = 0.3f;            // kept clear of other agents, m
  float height = 1.8f;            // m
  float baseOffset = 0.0f;        // object pivot above the navmesh surface, m
  // 0 none, 1 low, 2 medium, 3 good, 4 high: how carefully it steers around other agents.
  int obstacleAvoidance = 4;
  // Halts movement along the current path (braking at `acceleration`); false resumes it.
  bool isStopped = false;

  static void Bind(TypeBuilder<NavMeshAgent>& t);

  // Walks to the navmesh point nearest `target` (within 2 m across and 3 m up or down). False
  // when the agent is not on the navmesh or no navmesh point is near the target. Cheap to
  // call every frame: the same point keeps the path, a point that creeps along (a chased
  // player) moves the path's end, and a full plan is made at most once a second then.
  bool SetDestination(const Vec3& target);
  // Forgets the destination; the agent brakes and stands.
  void ResetPath();
  // Puts the agent (and its object) at the navmesh point nearest `position` at once, with no
  // path, no speed and isStopped false. False when no navmesh point is near.
  bool Warp(const Vec3& position);

  Vec3 velocity() const;           // m/s
  // Metres left along the path; 0 without a destination, infinity while the path is computed.
  float remainingDistance() const;
  bool hasPath() const;
  // True from SetDestination until the crowd has planned the path (normally by the end of
  // the same frame).
  bool pathPending() const;
  // The destination on the navmesh (the agent's own place when it has none).
  Vec3 destination() const;
  bool isOnNavMesh() const { return slot >= 0; }
  // The corners of the path still ahead, starting at the agent's place.
  std::vector<Vec3> PathCorners() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSystem;

  // Called by the system around the crowd's update.
  void Place(NavRuntime& rt);            // joins the crowd at the object's place
  void LeaveCrowd();                     // the crowd is going away
  void Rejoin(NavRuntime& rt);           // a new crowd: back in where it stands, same destination
  void BeforeCrowdUpdate(NavRuntime& rt);
  void AfterCrowdUpdate(NavRuntime& rt, float dt);

  NavRuntime* Runtime() const;
  // Re-enters the crowd at the navmesh point nearest `feet`; false (nothing changed) if none.
  bool MoveTo(NavRuntime& rt, const Vec3& feet);
  bool SlideTarget(NavRuntime& rt, const Vec3& to);
  void ApplyParameters(NavRuntime& rt, float speedLimit);
  float SpeedLimit(NavRuntime& rt) const;
  Vec3 Feet() const;

  NavMeshSystem* system = nullptr;
  int slot = -1;  // index in the crowd, -1 when not on the navmesh
  bool hasTarget = false;
  Vec3 target{0};
  uint64_t targetRef = 0;
  Vec3 asked{0};             // the destination as given, before snapping to the navmesh
  float lastReplan = -1e9f;  // game time of the last full path request
  Vec3 written{0};     // the object position last written or seen
  Vec3 crowdPos{0};    // the crowd position after the last update
  float appliedLimit = -1;  // the crowd's current top speed for this agent
  float appliedAcceleration = -1, appliedRadius = -1, appliedHeight = -1;
  int appliedAvoidance = -1;
};

}  // namespace engine
