#include "engine/script/NavCommands.h"

#include "engine/script/ScriptLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace engine {

namespace {

constexpr float kArriveAtGoal = 0.8f;     // horizontal metres from the navmesh point
constexpr float kArriveAtTarget = 1.5f;   // metres from the target object itself
constexpr float kSameFloor = 2.0f;        // vertical metres still counted as standing there
constexpr float kCornerReached = 0.35f;   // a corner this close is passed
constexpr float kStray = 1.5f;            // metres off the path before planning again
constexpr float kReplanSeconds = 1.0f;
constexpr float kSlowDownDistance = 1.2f;  // the stick eases off over the last metres
constexpr float kGiveUpAtDeadEnd = 1.0f;  // seconds at the end of a path that stops short

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Horizontal distance from p to the segment a-b.
float FlatDistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  Vec2 q(p.x, p.z), s(a.x, a.z), e(b.x, b.z);
  Vec2 d = e - s;
  float len2 = glm::dot(d, d);
  float t = len2 > 1e-8f ? std::clamp(glm::dot(q - s, d) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(q - (s + d * t));
}

// One `walk`: the route to the goal and the progress along it.
class Walk {
 public:
  Walk(World& world, GameObject& player, GameObject& target, std::string targetName, Vec3 goal,
       float frameSeconds, float limitSeconds)
      : world(world), player(&player), target(&target), targetName(std::move(targetName)), goal(goal),
        frameSeconds(frameSeconds), limitSeconds(limitSeconds) {}

  void Plan() {
    NavMeshPath path;
    Vec3 from = player->transform.Position();
    NavMesh::CalculatePath(world, from, goal, path);
    partial = path.status == NavMeshPath::Status::Partial;
    corners = path.corners;
    // Off the navmesh (on a table, say): head straight for the goal.
    if (corners.size() < 2) corners = {from, goal};
    next = 1;
    sinceReplan = 0;
  }

  float PlannedLength() const {
    NavMeshPath p;
    p.corners = corners;
    return p.Length();
  }

  void SetLimit(float seconds) { limitSeconds = seconds; }

  CommandStep Step() {
    GameObject* p = player.Get();
    if (!p) return Finish(CommandStep::Fail("walk: the player is gone"));
    Vec3 pos = p->transform.Position();
    if (Arrived(pos)) return Finish(CommandStep::Done());

    elapsed += frameSeconds;
    if (elapsed > limitSeconds) {
      return Finish(CommandStep::Fail("walk: did not reach " + targetName + " in " + Number(limitSeconds) +
                                      " s: the player is stuck at " + ToString(pos) + ", " +
                                      Number(Distance(pos, goal)) + " m from the navmesh point " + ToString(goal) +
                                      " nearest it"));
    }
    sinceReplan += frameSeconds;
    if (sinceReplan >= kReplanSeconds || Strayed(pos)) Plan();
    while (next + 1 < corners.size() && Flat(pos, corners[next]) < kCornerReached) ++next;

    // A path that stops short of the goal: once the player stands at its end, give up.
    if (partial && Flat(pos, corners.back()) < kArriveAtGoal) {
      atDeadEnd += frameSeconds;
      if (atDeadEnd > kGiveUpAtDeadEnd) {
        return Finish(CommandStep::Fail("walk: " + targetName + " cannot be reached: the navmesh path ends " +
                                        Number(Flat(corners.back(), goal)) + " m short of it; the player stopped at " +
                                        ToString(pos)));
      }
    } else {
      atDeadEnd = 0;
    }
    Steer(*p, pos);
    return CommandStep::Again();
  }

 private:
  bool Arrived(const Vec3& pos) const {
    if (Flat(pos, goal) <= kArriveAtGoal && std::fabs(pos.y - goal.y) <= kSameFloor) return true;
    GameObject* t = target.Get();
    return t && Distance(pos, t->transform.Position()) <= kArriveAtTarget;
  }

  bool Strayed(const Vec3& pos) const {
    if (next == 0 || next >= corners.size()) return false;
    return FlatDistanceToSegment(pos, corners[next - 1], corners[next]) > kStray;
  }

  // Joystick x runs along the player's right, y along its forward, both in the ground plane.
  void Steer(GameObject& p, const Vec3& pos) {
    Vec3 aim = corners[next] - pos;
    Vec3 forward = p.transform.Forward(), right = p.transform.Right();
    Vec2 stick(aim.x * right.x + aim.z * right.z, aim.x * forward.x + aim.z * forward.z);
    stick = Normalized(stick);
    float left = Flat(pos, corners[next]);
    for (size_t i = next + 1; i < corners.size(); ++i) left += Flat(corners[i - 1], corners[i]);
    stick *= std::clamp(left / kSlowDownDistance, 0.3f, 1.0f);
    Input::SetScriptedJoystick(stick);
  }

  CommandStep Finish(CommandStep step) {
    Input::SetScriptedJoystick(Vec2(0));
    return step;
  }

  static std::string Number(float v) {
    std::ostringstream s;
    s.precision(3);
    s << v;
    return s.str();
  }

  World& world;
  Ref<GameObject> player;
  Ref<GameObject> target;
  std::string targetName;
  Vec3 goal;
  float frameSeconds;
  float limitSeconds;
  std::vector<Vec3> corners;
  size_t next = 1;
  bool partial = false;
  float elapsed = 0;
  float sinceReplan = 0;
  float atDeadEnd = 0;
};

// "OBJECT" or "OBJECT SECONDS"; the object may be quoted or an @Type target.
bool ParseWalkArgs(const std::string& args, TargetPattern& target, float& seconds, std::string& error) {
  seconds = 0;
  if (args.empty()) return error = "expected an object and optionally seconds", false;
  std::string ignored;
  if (ParseTarget(args, target, ignored)) return true;
  size_t split = args.find_last_of(" \t");
  if (split == std::string::npos) return ParseTarget(args, target, error);
  std::string last = args.substr(split + 1);
  try {
    size_t used = 0;
    double s = std::stod(last, &used);
    if (used != last.size() || !(s > 0) || !std::isfinite(s)) return error = "expected seconds above 0, got " + last, false;
    seconds = float(s);
  } catch (...) {
    return ParseTarget(args, target, error);
  }
  return ParseTarget(args.substr(0, split), target, error);
}

}  // namespace

void RegisterNavCommands(ScriptLibrary& library) {
  library.Command("walk", {[](const std::string& args, ScriptCommand::Action& action, std::string& error) {
    TargetPattern pattern;
    float seconds = 0;
    if (!ParseWalkArgs(args, pattern, seconds, error)) return false;
    action = [pattern, seconds](ScriptContext& ctx) {
      World& world = ctx.world;
      GameObject& target = RequireTarget(world, pattern);
      GameObject* player = world.FindWithTag("Player");
      if (!player) return CommandStep::Fail("walk: no object is tagged \"Player\"");
      if (!NavMesh::Available(world)) return CommandStep::Fail("walk: the scene has no navmesh");
      // The navmesh point nearest the target: it may stand on furniture or inside a wall.
      Vec3 at = target.transform.Position();
      NavMeshHit hit;
      bool found = false;
      for (float reach : {2.0f, 5.0f, 10.0f}) {
        if ((found = NavMesh::SamplePosition(world, at, reach, hit))) break;
      }
      if (!found) return CommandStep::Fail("walk: no navmesh within 10 m of " + pattern.ToString() + " at " + ToString(at));
      auto walk = std::make_shared<Walk>(world, *player, target, pattern.ToString(), hit.position, ctx.frameSeconds, 0.0f);
      walk->Plan();
      // Time enough to walk the path at 1 m/s, plus a margin for turns and stairs.
      walk->SetLimit(seconds > 0 ? seconds : 15.0f + walk->PlannedLength() / 1.0f);
      CommandStep first = walk->Step();
      if (first.kind != CommandStep::Kind::Repeat) return first;
      return CommandStep::Each([walk] { return walk->Step(); });
    };
    return true;
  }});
}

}  // namespace engine
