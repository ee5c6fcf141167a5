#include "engine/nav/NavMeshAgent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves smaller than this (metres) are not moves: float noise from the transform round trip.
constexpr float kMoveEpsilon = 1e-4f;
// Below this speed (m/s) an agent has no direction to face.
constexpr float kTurnSpeed = 0.1f;
// A destination moved less than this (metres) slides the path's end along; a full plan is
// made at least this often (seconds) while it keeps moving.
constexpr float kSlideTarget = 1.0f;
constexpr float kReplanSeconds = 1.0f;

// How far an agent looks for neighbours and walls, and how far ahead it straightens its
// path, scaled by its size as Detour's demo does (a zero radius still looks around).
void SetRanges(dtCrowdAgentParams& params) {
  float size = std::max(params.radius, 0.1f);
  params.collisionQueryRange = size * 12.0f;
  params.pathOptimizationRange = size * 30.0f;
}

bool Pending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Length of the crowd's next corners from the agent's place; exact when they reach the end.
float CornerDistance(const dtCrowdAgent& ag, bool& reachesEnd) {
  float sum = 0;
  Vec3 prev = ToVec3(ag.npos);
  reachesEnd = false;
  for (int i = 0; i < ag.ncorners; ++i) {
    Vec3 c = ToVec3(&ag.cornerVerts[i * 3]);
    sum += Distance(prev, c);
    prev = c;
    if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
  }
  return sum;
}

}  // namespace

void NavMeshAgent::Bind(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed, {.min = 0, .unit = "m/s"})
      .Field("acceleration", &NavMeshAgent::acceleration, {.min = 0, .unit = "m/s²"})
      .Field("angularSpeed", &NavMeshAgent::angularSpeed, {.min = 0, .unit = "degrees/s"})
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, {.min = 0, .unit = "m"})
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("radius", &NavMeshAgent::radius, {.min = 0, .unit = "m"})
      .Field("height", &NavMeshAgent::height, {.min = 0, .unit = "m"})
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Method("ResetPath", &NavMeshAgent::ResetPath);
}

// --- Lifecycle -----------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  if (auto* s = GetWorld().GetSystem<NavMeshSystem>()) s->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (system) system->RemoveAgent(*this);
  system = nullptr;
  hasTarget = false;
}

NavRuntime* NavMeshAgent::Runtime() const {
  if (!system || slot < 0 || !system->Runtime().crowd) return nullptr;
  return &system->Runtime();
}

Vec3 NavMeshAgent::Feet() const { return GetTransform().Position() - Vec3(0, baseOffset, 0); }

void NavMeshAgent::Place(NavRuntime& rt) {
  written = GetTransform().Position();
  hasTarget = false;
  if (!MoveTo(rt, Feet())) {
    LeaveCrowd();
    Log::Once(LogLevel::Warning, "nav-place:" + GetGameObject().Name(),
              "navmesh: agent \"" + GetGameObject().Name() + "\" is not near the navmesh and stays put");
  }
}

void NavMeshAgent::Rejoin(NavRuntime& rt) {
  slot = -1;
  if (!MoveTo(rt, Feet())) Place(rt);
}

void NavMeshAgent::LeaveCrowd() {
  if (slot >= 0 && system && system->Runtime().crowd) system->Runtime().crowd->removeAgent(slot);
  slot = -1;
  appliedLimit = -1;
}

bool NavMeshAgent::MoveTo(NavRuntime& rt, const Vec3& feet) {
  if (!rt.crowd) return false;
  dtPolyRef ref;
  Vec3 nearest;
  if (!rt.FindNearest(feet, kAgentPlacementExtents, ref, nearest)) return false;
  if (slot >= 0) rt.crowd->removeAgent(slot);
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = speed;
  SetRanges(params);
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  slot = rt.crowd->addAgent(&nearest.x, &params);
  appliedLimit = -1;  // the next frame sets the real parameters
  if (slot < 0) {
    Log::Once(LogLevel::Error, "nav-full:" + GetGameObject().Name(),
              "navmesh: the crowd has no room for \"" + GetGameObject().Name() + "\"; it stays put");
    return false;
  }
  crowdPos = nearest;
  if (hasTarget) rt.crowd->requestMoveTarget(slot, dtPolyRef(targetRef), &target.x);
  return true;
}

// --- Orders --------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vec3& destinationPoint) {
  NavRuntime* rt = Runtime();
  if (!rt) return false;
  const dtCrowdAgent* ag = rt->crowd->getAgent(slot);
  bool planned = ag->targetState == DT_CROWDAGENT_TARGET_VALID || Pending(ag->targetState);
  // The same destination again (behaviours set it every frame) keeps the path it has.
  if (hasTarget && planned && destinationPoint == asked) return true;
  dtPolyRef ref;
  Vec3 nearest;
  // A small search box first: it is much cheaper among many small polygons.
  if (!rt->FindNearest(destinationPoint, kNearDestinationExtents, ref, nearest) &&
      !rt->FindNearest(destinationPoint, kDestinationExtents, ref, nearest)) {
    return false;
  }
  asked = destinationPoint;
  if (hasTarget && planned && ref == targetRef && Distance(nearest, target) < 1e-3f) return true;
  float now = GetWorld().time.time();
  if (hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID && now - lastReplan < kReplanSeconds &&
      Distance(nearest, target) < kSlideTarget && SlideTarget(*rt, nearest)) {
    return true;
  }
  hasTarget = true;
  target = nearest;
  targetRef = ref;
  lastReplan = now;
  rt->crowd->requestMoveTarget(slot, ref, &nearest.x);
  return true;
}

bool NavMeshAgent::SlideTarget(NavRuntime& rt, const Vec3& to) {
  // A destination that creeps along (a chased player) moves the end of the path over the
  // navmesh instead of planning anew, which would also make the crowd rebuild the agent's
  // surroundings every frame. A wall in the way, and it plans anew after all.
  dtCrowdAgent* ag = rt.crowd->getEditableAgent(slot);
  if (!ag->corridor.moveTargetPosition(&to.x, rt.query.get(), &rt.filter)) return false;
  Vec3 reached = ToVec3(ag->corridor.getTarget());
  if (glm::length(Vec2(reached.x - to.x, reached.z - to.z)) > 0.05f || std::fabs(reached.y - to.y) > 0.5f) return false;
  ag->targetRef = ag->corridor.getLastPoly();
  std::copy(&to.x, &to.x + 3, ag->targetPos);
  target = to;
  targetRef = ag->targetRef;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasTarget = false;
  if (NavRuntime* rt = Runtime()) rt->crowd->resetMoveTarget(slot);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  if (!system || !system->Runtime().crowd) return false;
  NavRuntime& rt = system->Runtime();
  dtPolyRef ref;
  Vec3 nearest;
  if (!rt.FindNearest(position, kAgentPlacementExtents, ref, nearest)) return false;  // nothing changes
  hasTarget = false;
  if (!MoveTo(rt, nearest)) return false;
  isStopped = false;
  GetTransform().SetPosition(crowdPos + Vec3(0, baseOffset, 0));
  written = GetTransform().Position();
  return true;
}

// --- State ---------------------------------------------------------------------------------

Vec3 NavMeshAgent::velocity() const {
  NavRuntime* rt = Runtime();
  return rt ? ToVec3(rt->crowd->getAgent(slot)->vel) : Vec3(0);
}

bool NavMeshAgent::hasPath() const {
  NavRuntime* rt = Runtime();
  return rt && hasTarget && rt->crowd->getAgent(slot)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
  NavRuntime* rt = Runtime();
  return rt && hasTarget && Pending(rt->crowd->getAgent(slot)->targetState);
}

Vec3 NavMeshAgent::destination() const { return hasTarget ? target : Feet(); }

float NavMeshAgent::remainingDistance() const {
  NavRuntime* rt = Runtime();
  if (!rt || !hasTarget) return 0;
  const dtCrowdAgent& ag = *rt->crowd->getAgent(slot);
  if (Pending(ag.targetState)) return kInfinity;
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  bool reachesEnd = false;
  float near = CornerDistance(ag, reachesEnd);
  if (reachesEnd) return near;
  NavMeshPath path;
  path.corners = PathCorners();
  return path.Length();
}

std::vector<Vec3> NavMeshAgent::PathCorners() const {
  std::vector<Vec3> corners;
  NavRuntime* rt = Runtime();
  if (!rt || !hasTarget) return corners;
  const dtCrowdAgent& ag = *rt->crowd->getAgent(slot);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return corners;
  rt->CornersAlong(ToVec3(ag.npos), ToVec3(ag.targetPos), ag.corridor.getPath(), ag.corridor.getPathCount(), corners);
  return corners;
}

// --- The frame -----------------------------------------------------------------------------

float NavMeshAgent::SpeedLimit(NavRuntime& rt) const {
  if (isStopped) return 0;
  float limit = std::max(speed, 0.0f);
  const dtCrowdAgent& ag = *rt.crowd->getAgent(slot);
  if (!hasTarget || ag.targetState != DT_CROWDAGENT_TARGET_VALID) return limit;
  // Near the end: stop at the stopping distance, braking in time when asked to.
  bool reachesEnd = false;
  float left = CornerDistance(ag, reachesEnd) - std::max(stoppingDistance, 0.0f);
  if (!reachesEnd) return limit;
  if (left <= 0 && stoppingDistance > 0) return 0;
  if (autoBraking) limit = std::min(limit, std::sqrt(2.0f * std::max(acceleration, 0.0f) * std::max(left, 0.0f)));
  return limit;
}

void NavMeshAgent::ApplyParameters(NavRuntime& rt, float speedLimit) {
  int avoidance = std::clamp(obstacleAvoidance, 0, 4);
  bool moving = speedLimit > 0.01f;
  if (speedLimit == appliedLimit && acceleration == appliedAcceleration && radius == appliedRadius &&
      height == appliedHeight && avoidance == appliedAvoidance) {
    return;
  }
  dtCrowdAgentParams params = rt.crowd->getAgent(slot)->params;
  params.maxSpeed = speedLimit;
  params.maxAcceleration = std::max(acceleration, 0.0f);
  params.radius = std::max(radius, 0.0f);
  params.height = std::max(height, 0.01f);
  SetRanges(params);
  // A halted agent needs no avoidance (Detour's sampling divides by the top speed).
  params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
  if (avoidance > 0 && moving) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = (unsigned char)std::max(avoidance - 1, 0);
  rt.crowd->updateAgentParameters(slot, &params);
  appliedLimit = speedLimit;
  appliedAcceleration = acceleration;
  appliedRadius = radius;
  appliedHeight = height;
  appliedAvoidance = avoidance;
}

void NavMeshAgent::BeforeCrowdUpdate(NavRuntime& rt) {
  Vec3 now = GetTransform().Position();
  if (Distance(now, written) > kMoveEpsilon) {
    // Placed from outside: the agent follows, keeping its destination; placed off the
    // navmesh, it leaves the crowd until it is put back.
    written = now;
    if (!MoveTo(rt, Feet())) LeaveCrowd();
  }
  if (slot < 0) return;
  ApplyParameters(rt, SpeedLimit(rt));
}

void NavMeshAgent::AfterCrowdUpdate(NavRuntime& rt, float dt) {
  if (slot < 0) return;
  const dtCrowdAgent& ag = *rt.crowd->getAgent(slot);
  Vec3 pos = ToVec3(ag.npos);
  Transform& t = GetTransform();
  // Only a moving agent moves its object, so an object placed from outside stays exactly
  // where it was put while its agent stands.
  if (Distance(pos, crowdPos) > 1e-5f) {
    t.SetPosition(pos + Vec3(0, baseOffset, 0));
    written = t.Position();
  }
  crowdPos = pos;

  Vec3 v = ToVec3(ag.vel);
  v.y = 0;
  if (Length(v) > kTurnSpeed && dt > 0) {
    Vec3 f = t.Forward();
    float current = std::atan2(f.x, f.z) * kRad2Deg;
    float wanted = std::atan2(v.x, v.z) * kRad2Deg;
    float maxTurn = std::max(angularSpeed, 0.0f) * dt;
    float turn = std::clamp(DeltaAngle(current, wanted), -maxTurn, maxTurn);
    if (std::fabs(turn) > 1e-4f) t.Rotate(Vec3(0, turn, 0), Space::World);
  }
}

}  // namespace engine
