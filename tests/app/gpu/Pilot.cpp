/*
 * Plays a queue of tasks, one Tick per game frame, by turning what the world shows into key and
 * pointer events. A task does not send events itself: it asks for a set of held keys or leaves one
 * gesture in the pilot, and later Ticks play that gesture out before the task is stepped again. So
 * a task can treat its next Step as "the gesture is finished". Tick also watches for a catch,
 * rewinding to an earlier task after the respawn, and for the time limit, which ends the run with
 * a failure text.
 */
#include "tests/app/gpu/Pilot.h"

#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/script/PhysicsCommands.h"
#include "game/core/VariblesGlobal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace x_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::VariblesGlobal;

namespace {

constexpr float kDragSeconds = 0.45f;     // longer than a tap (0.3 s), so a drag never uses anything
constexpr int kDragSteps = 4;
// The sideways limit of one drag; up and down get half of it. A turn that needs more is finished
// by further drags when the task aims again.
constexpr float kLargestDragPixels = 260;
constexpr float kAimedDegrees = 3.0f;     // close enough to click
constexpr float kCornerReached = 0.5f;
// Game seconds between path searches, so a walk keeps up with a target that moves.
constexpr float kReplanSeconds = 1.0f;

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Brings an angle into -180 to 180 so the turn goes the short way round: 170 - (-170) = 340
// becomes -20.
float Wrap(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}

GameObject* Player(engine::World& world) { return world.FindWithTag("Player"); }

// The middle of the object's enabled colliders (its children's too), else its position.
Vec3 AimPoint(GameObject& target) {
  // The list grows while it is walked, breadth first, so the loop goes by index: push_back may
  // move the storage and would invalidate an iterator.
  Vec3 sum(0);
  int n = 0;
  std::vector<GameObject*> tree{&target};
  for (size_t i = 0; i < tree.size(); ++i) {
    for (engine::Collider* c : tree[i]->GetComponents<engine::Collider>()) {
      if (!c->Enabled()) continue;
      sum += c->WorldBounds().Center();
      ++n;
    }
    for (engine::Transform* child : tree[i]->transform.Children()) tree.push_back(&child->GetGameObject());
  }
  return n ? sum / float(n) : target.transform.Position();
}

std::string Number(double v) {
  std::ostringstream out;
  out.precision(3);
  out << v;
  return out.str();
}

}  // namespace

// A pointer gesture that may take several frames.
struct Pilot::Gesture {
  bool drag = false;
  int x = 0, y = 0;    // where it starts (window pixels)
  int dx = 0, dy = 0;  // a drag's way
  // 0 before the press, 1 to kDragSteps while moving, one more while waiting to release.
  int step = 0;
  double pressedAt = 0;
};

// Being nested in Pilot, this type may touch Pilot's private members, but the tasks derived from
// it may not. The protected static helpers pass that access on to them.
struct Pilot::Task {
  std::string name;
  float limitSeconds = 30;
  // When true, Step goes on being called during a catch; when false, Tick holds the task back and
  // rewinds after the respawn.
  bool caughtIsFine = false;
  bool walks = false;  // after a catch the run goes on from the last such task (a walk)
  // Game time of the first Step; negative means not begun, which is also how a rewind gives the
  // task its full time again.
  double startedAt = -1;
  virtual ~Task() = default;
  // One frame's worth; true when done.
  virtual bool Step(Pilot& pilot) = 0;
  // Back to the beginning (after a respawn).
  virtual void Restart() {}

 protected:
  static engine::World& World(Pilot& p) { return p.world; }
  static void Keys(Pilot& p, const std::set<std::string>& keys) { p.HoldKeys(keys); }
  static void Drag(Pilot& p, float rightDegrees, float upDegrees) {
    // Sensitivity is taken as degrees per pixel, with a floor that keeps the divisions below
    // finite. At 0.2, a turn of 30 degrees is 150 pixels; 90 degrees would be 450 and is cut to
    // 260, which turns 52.
    float perPixel = std::max(VariblesGlobal::Sensitivity, 0.01f);
    auto g = std::make_unique<Gesture>();
    g->drag = true;
    g->x = p.width / 2;
    g->y = int(p.height * 0.45f);
    g->dx = int(std::lround(std::clamp(rightDegrees / perPixel, -kLargestDragPixels, kLargestDragPixels)));
    // Up on the screen is towards smaller window rows.
    g->dy = -int(std::lround(std::clamp(upDegrees / perPixel, -kLargestDragPixels / 2, kLargestDragPixels / 2)));
    p.gesture = std::move(g);
  }
  static void Click(Pilot& p, const Vec2& screenPoint) {
    auto g = std::make_unique<Gesture>();
    g->x = int(std::lround(screenPoint.x));
    // In a window 540 high, a point at 100 from the bottom is row 440 from the top.
    g->y = int(std::lround(float(p.height) - screenPoint.y));  // the game's rows count from the bottom
    p.gesture = std::move(g);
  }
  static void Note(Pilot& p, const std::string& line) { p.Note(line); }
  // Degrees to turn right and up so the camera looks at `point`.
  static Vec2 AimError(Pilot& p, const Vec3& point) {
    GameObject* player = Player(p.world);
    engine::Camera* camera = engine::Camera::Drawing();
    // With no player or camera the error reads as zero, the same as perfectly aimed, so a caller
    // that acts on it must check for them itself.
    if (!player || !camera) return Vec2(0);
    Vec3 forward = player->transform.Forward();
    Vec3 eye = camera->GetTransform().Position();
    Vec3 to = point - eye;
    float yaw = std::atan2(forward.x, forward.z) * engine::kRad2Deg;
    float wanted = std::atan2(to.x, to.z) * engine::kRad2Deg;
    Vec3 look = camera->GetTransform().Forward();
    // Rounding can push a unit vector's y just past 1, where asin gives NaN; the clamp prevents
    // that.
    float pitch = std::asin(std::clamp(look.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    float wantedPitch = std::atan2(to.y, std::hypot(to.x, to.z)) * engine::kRad2Deg;
    // Yaw is measured from the player's body and pitch from the camera. Both pitches lie within
    // -90 to 90, so their difference needs no wrapping.
    return Vec2(Wrap(wanted - yaw), wantedPitch - pitch);
  }
};

namespace {

// The first Step queues the drag; the second comes after the drag has been played, so it can
// report done.
struct LookTask : Pilot::Task {
  float right, up;
  bool sent = false;
  LookTask(float r, float u) : right(r), up(u) {
    name = "look " + Number(r) + "° right, " + Number(u) + "° up";
    limitSeconds = 5;
  }
  bool Step(Pilot& p) override {
    if (sent) return true;
    Drag(p, right, up);
    sent = true;
    return false;
  }
  void Restart() override { sent = false; }
};

struct WalkTask : Pilot::Task {
  std::string object;
  float within;
  std::vector<Vec3> corners;
  // Corner 0 is where the path starts, so walking begins towards corner 1.
  size_t next = 1;
  double plannedAt = -1e9;
  Vec3 goal{0};
  bool haveGoal = false;

  WalkTask(std::string o, float w, bool chase) : object(std::move(o)), within(w) {
    name = (chase ? "chase " : "walk to ") + object;
    limitSeconds = 45;
    caughtIsFine = chase;
    walks = !chase;
  }
  // He wakes somewhere else, so the old path and goal are dropped and the next Step plans at once.
  void Restart() override {
    haveGoal = false;
    plannedAt = -1e9;
  }
  bool Arrived(const Vec3& pos, GameObject& target) const {
    // The height limit keeps a goal on another storey from counting as reached when he stands
    // right above or below it.
    if (haveGoal && Flat(pos, goal) <= 0.8f && std::fabs(pos.y - goal.y) <= 2.0f) return true;
    return engine::Distance(pos, target.transform.Position()) <= within;
  }
  bool Step(Pilot& p) override {
    engine::World& world = World(p);
    GameObject* player = Player(world);
    GameObject* target = world.FindIncludingInactive(object);
    // A missing player or object is waited for until the time limit runs out.
    if (!player || !target) return false;
    Vec3 pos = player->transform.Position();
    double now = world.time.preciseTime();
    if (now - plannedAt >= kReplanSeconds) {
      engine::NavMeshHit hit;
      // Tries the smallest radius first and widens it only when no navmesh point is found.
      for (float reach : {2.0f, 5.0f, 10.0f}) {
        if ((haveGoal = engine::NavMesh::SamplePosition(world, target->transform.Position(), reach, hit))) break;
      }
      goal = haveGoal ? hit.position : target->transform.Position();
      engine::NavMeshPath path;
      engine::NavMesh::CalculatePath(world, pos, goal, path);
      // Without a usable path he heads straight for the goal. Either way there are at least two
      // corners, so corners[next] stays in range.
      corners = path.corners.size() >= 2 ? path.corners : std::vector<Vec3>{pos, goal};
      next = 1;
      plannedAt = now;
    }
    if (!caughtIsFine && Arrived(pos, *target)) {
      Keys(p, {});
      return true;
    }
    while (next + 1 < corners.size() && Flat(pos, corners[next]) < kCornerReached) ++next;
    // W A S D in eight directions, whichever lies nearest the way to the next corner.
    Vec3 way = corners[next] - pos;
    Vec3 forward = player->transform.Forward(), right = player->transform.Right();
    float f = way.x * forward.x + way.z * forward.z;
    float r = way.x * right.x + way.z * right.z;
    float length = std::hypot(f, r);
    std::set<std::string> keys;
    // On top of the corner there is no direction to take, so no key is held.
    if (length > 1e-3f) {
      // 0.38 is about the sine of 22.5 degrees, which splits the circle into eight equal sectors.
      // With f = 3 and r = 1 the bar is 1.2, so W alone; with r = 2 it is 1.37, so W and D
      // together.
      if (f > 0.38f * length) keys.insert("w");
      if (f < -0.38f * length) keys.insert("s");
      if (r > 0.38f * length) keys.insert("d");
      if (r < -0.38f * length) keys.insert("a");
    }
    Keys(p, keys);
    return false;
  }
};

// Repeats look, turn and click until the condition holds: aim is measured afresh after each
// gesture, so a turn too large for one drag, or a click without effect, is followed by another
// try.
struct UseTask : Pilot::Task {
  Pilot::Target target;
  Pilot::Condition done;
  int clicks = 0;
  int settle = 0;  // frames to wait after a gesture before looking again

  UseTask(std::string what, Pilot::Target t, Pilot::Condition d) : target(std::move(t)), done(std::move(d)) {
    name = "use " + what;
    limitSeconds = 20;
  }
  void Restart() override {
    clicks = 0;
    settle = 0;
  }
  bool Step(Pilot& p) override {
    // Checked before the settling wait, so the task ends as soon as the click has worked.
    if (done()) return true;
    if (settle > 0) {
      --settle;
      return false;
    }
    Keys(p, {});
    GameObject* object = target();
    engine::Camera* camera = engine::Camera::Drawing();
    if (!object || !camera) return false;
    Vec2 error = AimError(p, AimPoint(*object));
    if (std::fabs(error.x) > kAimedDegrees || std::fabs(error.y) > kAimedDegrees) {
      Drag(p, error.x, error.y);
      settle = 2;
      return false;
    }
    Vec2 point;
    std::string reason;
    if (!engine::PressPoint(*camera, *object, point, reason)) {
      Note(p, "cannot click " + object->Name() + ": " + reason);
      Drag(p, error.x, error.y);
      settle = 2;
      return false;
    }
    Click(p, point);
    ++clicks;
    settle = 3;
    return false;
  }
};

struct UntilTask : Pilot::Task {
  Pilot::Condition done;
  UntilTask(std::string what, Pilot::Condition d, float limit, bool resumeHere) : done(std::move(d)) {
    name = "until " + what;
    limitSeconds = limit;
    caughtIsFine = true;
    walks = resumeHere;
  }
  bool Step(Pilot& p) override {
    Keys(p, {});
    return done();
  }
};

// Reuses the walk for steering but ignores its result: the condition alone ends the chase.
struct ChaseTask : WalkTask {
  Pilot::Condition done;
  ChaseTask(std::string o, Pilot::Condition d) : WalkTask(std::move(o), 0.0f, true), done(std::move(d)) {}
  bool Step(Pilot& p) override {
    if (done()) {
      Keys(p, {});
      return true;
    }
    if (VariblesGlobal::PlayerHide != 0) {
      Keys(p, {});  // caught: nothing to do until it is over
      return false;
    }
    WalkTask::Step(p);
    return false;
  }
};

}  // namespace

Pilot::Pilot(engine::World& w, SyntheticInput& i, int windowWidth, int windowHeight)
    : world(w), input(i), width(windowWidth), height(windowHeight) {}

Pilot::~Pilot() { LetGo(); }

void Pilot::Add(std::unique_ptr<Task> task) { tasks.push_back(std::move(task)); }
void Pilot::Look(float right, float up) { Add(std::make_unique<LookTask>(right, up)); }
void Pilot::Walk(std::string object, float within) { Add(std::make_unique<WalkTask>(std::move(object), within, false)); }
void Pilot::Use(std::string what, Target target, Condition done) {
  Add(std::make_unique<UseTask>(std::move(what), std::move(target), std::move(done)));
}
void Pilot::Chase(std::string object, Condition done) { Add(std::make_unique<ChaseTask>(std::move(object), std::move(done))); }
void Pilot::Until(std::string what, Condition done, float limit, bool resumeHere) {
  Add(std::make_unique<UntilTask>(std::move(what), std::move(done), limit, resumeHere));
}

void Pilot::Note(const std::string& line) {
  journal.push_back(Number(world.time.preciseTime()) + " s: " + line);
  if (std::getenv("PILOT_TRACE")) std::printf("pilot %s\n", journal.back().c_str()), std::fflush(stdout);
}

// Sends just the differences, releases first: going from W to W and D presses D and leaves W down
// without a new press.
void Pilot::HoldKeys(const std::set<std::string>& keys) {
  for (const std::string& k : held) {
    if (!keys.count(k)) input.Key(k.c_str(), false);
  }
  for (const std::string& k : keys) {
    if (!held.count(k)) input.Key(k.c_str(), true);
  }
  held = keys;
}

void Pilot::LetGo() {
  HoldKeys({});
  if (gesture) input.Button(false);
  gesture.reset();
}

// The blood canvas counts too, so a catch lasts until both values are back to zero.
bool Pilot::Caught() const { return VariblesGlobal::PlayerHide != 0 || VariblesGlobal::tCanvasBlood != 0; }

bool Pilot::Tick() {
  if (!failure.empty() || current >= tasks.size()) return false;
  // A gesture under way goes on first.
  if (gesture) {
    Gesture& g = *gesture;
    if (!g.drag) {
      input.MoveTo(g.x, g.y);
      input.Button(true);
      input.Button(false);
      gesture.reset();
    } else if (g.step == 0) {
      input.MoveTo(g.x, g.y);
      input.Button(true);
      g.pressedAt = world.time.preciseTime();
      g.step = 1;
    } else if (g.step <= kDragSteps) {
      // Multiplying before dividing makes the last step land exactly on the full distance: a dx of
      // 150 moves to 37, 75, 112 and 150.
      input.MoveTo(g.x + g.dx * g.step / kDragSteps, g.y + g.dy * g.step / kDragSteps);
      ++g.step;
    } else if (world.time.preciseTime() - g.pressedAt >= kDragSeconds) {
      input.Button(false);
      gesture.reset();
    }
    input.Sync();
    // A gesture takes up the whole Tick, so catches and the time limit are looked at again once it
    // is over.
    return true;
  }
  Task& task = *tasks[current];
  double now = world.time.preciseTime();
  if (task.startedAt < 0) {
    task.startedAt = now;
    Note("begins: " + task.name);
  }
  // A catch on the way: wait for the respawn, then that task again from where he wakes.
  if (Caught() && !task.caughtIsFine) {
    if (!waitingForRespawn) Note("caught during: " + task.name);
    waitingForRespawn = true;
    HoldKeys({});
    input.Sync();
    return true;
  }
  if (waitingForRespawn) {
    // He wakes at the respawn point: from the last walk on, as far as it is not done already.
    waitingForRespawn = false;
    // For look, walk, use, use with the catch in the last one, this goes back to the walk; with no
    // such task before it, to the very first.
    size_t from = current;
    while (from > 0 && !tasks[from]->walks) --from;
    // Tasks finished before the catch are reset as well. A use whose condition still holds then
    // passes on its first Step without a click.
    for (size_t i = from; i <= current; ++i) {
      tasks[i]->Restart();
      tasks[i]->startedAt = -1;
    }
    current = from;
    Note("awake again, on from: " + tasks[current]->name);
    input.Sync();
    return true;
  }
  if (now - task.startedAt > task.limitSeconds) {
    LetGo();
    failure = "\"" + task.name + "\" did not finish in " + Number(task.limitSeconds) + " s";
    GameObject* player = Player(world);
    if (player) {
      Vec3 p = player->transform.Position();
      failure += "; the player stands at (" + Number(p.x) + ", " + Number(p.y) + ", " + Number(p.z) + ")";
    }
    return false;
  }
  if (task.Step(*this)) {
    Note("done: " + task.name);
    ++current;
  }
  input.Sync();
  // False in the same Tick that finishes the last task.
  return current < tasks.size();
}

}  // namespace x_test
