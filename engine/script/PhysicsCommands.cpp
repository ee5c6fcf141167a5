// Script commands that place the player and press on things the way a player would: through
// the camera, the pointer and the physics world.
#include "engine/script/PhysicsCommands.h"

#include "engine/script/ScriptLibrary.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiPointerHandler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PointerSystem.h"
#include "engine/render/Camera.h"
#include "engine/script/Monkey.h"
#include "engine/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

namespace engine {

namespace {

constexpr float kStandOff = 1.0f;  // metres from the object a teleport puts the player

GameObject& RequirePlayer(World& world) {
  GameObject* player = world.FindWithTag("Player");
  if (!player) throw EvalError{"no active object is tagged \"Player\""};
  return *player;
}

bool InHierarchy(const GameObject& go, const GameObject& root) {
  for (const Transform* t = &go.transform; t; t = t->Parent()) {
    if (&t->GetGameObject() == &root) return true;
  }
  return false;
}

void CollectColliders(const GameObject& root, std::vector<Collider*>& out) {
  for (Collider* c : root.GetComponents<Collider>()) {
    if (c->InPhysicsWorld()) out.push_back(c);
  }
  for (Transform* child : root.transform.Children()) CollectColliders(child->GetGameObject(), out);
}

// Where to look at: the middle of the object's colliders, else its position.
Vec3 AimPoint(const GameObject& target) {
  std::vector<Collider*> colliders;
  CollectColliders(target, colliders);
  if (colliders.empty()) return target.transform.Position();
  Bounds all = colliders.front()->WorldBounds();
  for (Collider* c : colliders) {
    Bounds b = c->WorldBounds();
    all.min = glm::min(all.min, b.min);
    all.max = glm::max(all.max, b.max);
  }
  return all.Center();
}

Camera* PlayerCamera(GameObject& player) {
  if (Camera* c = player.GetComponentInChildren<Camera>()) return c;
  return Camera::Main();
}

void NotifyPlacement(GameObject& player, Camera* camera) {
  std::vector<Ref<Behaviour>> list;
  std::vector<GameObject*> stack{&player};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    for (Behaviour* b : go->GetComponents<Behaviour>()) list.emplace_back(b);
    for (Transform* child : go->transform.Children()) stack.push_back(&child->GetGameObject());
  }
  if (camera && !InHierarchy(camera->GetGameObject(), player)) {
    for (Behaviour* b : camera->GetGameObject().GetComponents<Behaviour>()) list.emplace_back(b);
  }
  for (auto& ref : list) {
    if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) b->OnPlacementOverridden();
  }
}

// Turns the body towards the point (yaw only) and the camera to look straight at it.
void LookAt(GameObject& player, const Vec3& point) {
  Vec3 d = point - player.transform.Position();
  if (Vec2(d.x, d.z) != Vec2(0)) {
    float yaw = std::atan2(d.x, d.z) * kRad2Deg;
    player.transform.SetRotation(Euler(0, yaw, 0));
  }
  Camera* camera = PlayerCamera(player);
  if (camera) {
    Vec3 e = point - camera->GetTransform().Position();
    float flat = glm::length(Vec2(e.x, e.z));
    float yaw = flat > 1e-6f ? std::atan2(e.x, e.z) * kRad2Deg : player.transform.EulerAngles().y;
    float pitch = -std::atan2(e.y, flat) * kRad2Deg;
    camera->GetTransform().SetRotation(Euler(pitch, yaw, 0));
  }
  NotifyPlacement(player, camera);
}

struct Spot {
  Vec3 position{0};
  bool seesTarget = false;
  int order = 0;  // nearer first, then the player's side of the target first
};

// Which of two places to stand is better: seeing the target, then on the floor the target
// stands over (not on the table it lies on) when that is in reach, then nearer, then on the
// player's side.
bool Better(const Spot& a, const Spot& b, float targetBottom) {
  if (a.seesTarget != b.seesTarget) return a.seesTarget;
  auto inReach = [&](const Spot& s) { return s.position.y >= targetBottom - 2.5f; };
  if (inReach(a) != inReach(b)) return inReach(a);
  if (std::abs(a.position.y - b.position.y) > 0.05f) return inReach(a) ? a.position.y < b.position.y : a.position.y > b.position.y;
  return a.order < b.order;
}

// A place on the ground about a metre from the target where the player's capsule fits,
// preferably on the side the player is on and with a clear view of the target.
std::optional<Spot> StandingSpot(World& world, GameObject& player, GameObject& target) {
  PhysicsWorld* physics = PhysicsWorld::Of(world);
  if (!physics) return std::nullopt;
  Vec3 tp = target.transform.Position();
  Vec3 aim = AimPoint(target);
  CharacterController* cc = player.GetComponent<CharacterController>();
  float radius = 0.3f, halfSegment = 0.6f, feet = 0.0f, eye = 1.6f;
  if (cc) {
    CharacterController::Capsule c = cc->WorldCapsule();
    radius = c.radius;
    halfSegment = c.halfSegment;
    feet = (c.center.y - c.radius - c.halfSegment) - player.transform.Position().y;
  }
  if (Camera* cam = PlayerCamera(player); cam && InHierarchy(cam->GetGameObject(), player)) {
    eye = cam->GetTransform().Position().y - player.transform.Position().y;
  }
  std::vector<Collider*> colliders;
  CollectColliders(target, colliders);
  float targetBottom = tp.y;
  for (Collider* c : colliders) targetBottom = std::min(targetBottom, c->WorldBounds().min.y);

  PhysicsWorld::QueryFilter solid;
  solid.layerMask = kAllLayers;
  solid.triggers = QueryTriggers::Ignore;
  solid.ignoreRoot = &player;
  PhysicsWorld::QueryFilter sight;
  sight.ignoreRoot = &player;

  Vec3 toPlayer = player.transform.Position() - tp;
  toPlayer.y = 0;
  if (glm::length(toPlayer) < 1e-3f) toPlayer = Vec3(target.transform.Forward().x, 0, target.transform.Forward().z);
  float base = glm::length(toPlayer) > 1e-3f ? std::atan2(toPlayer.x, toPlayer.z) : 0.0f;

  std::optional<Spot> best;
  const int turns[] = {0, 1, -1, 2, -2, 3, -3, 4};
  for (int ring = 0; ring < 3; ++ring) {
    for (int turn = 0; turn < 8; ++turn) {
      float a = base + float(turns[turn]) * kPi / 4;
      Vec3 dir(std::sin(a), 0, std::cos(a));
      // A metre from the pivot, or just clear of the object's own colliders if they reach
      // further; failing that, half a metre and a metre further out.
      float reach = 0;
      for (Collider* c : colliders) {
        Bounds b = c->WorldBounds();
        for (int corner = 0; corner < 8; ++corner) {
          Vec3 p((corner & 1) ? b.max.x : b.min.x, 0, (corner & 4) ? b.max.z : b.min.z);
          reach = std::max(reach, glm::dot(p - Vec3(tp.x, 0, tp.z), dir));
        }
      }
      Vec3 column = tp + dir * (std::max(kStandOff, reach + radius + 0.05f) + 0.5f * float(ring));
      // Every walkable surface below (a table top, the floor under it) where the capsule fits.
      std::vector<RaycastHit> below;
      physics->RaycastAll(Vec3(column.x, std::max(tp.y, aim.y) + 0.5f, column.z), vec3::down, 20.0f, solid, below);
      for (const RaycastHit& ground : below) {
        if (ground.normal.y < 0.7f || InHierarchy(*ground.gameObject, target)) continue;
        float bottom = ground.point.y + 0.01f;
        std::vector<Collider*> blocking;
        physics->OverlapCapsule(Vec3(column.x, bottom + radius + halfSegment + 0.01f, column.z), radius,
                                halfSegment, solid, blocking);
        if (!blocking.empty()) continue;
        Spot spot;
        spot.position = Vec3(column.x, bottom - feet, column.z);
        spot.order = ring * 8 + turn;
        Vec3 eyePoint = spot.position + Vec3(0, eye, 0);
        RaycastHit seen;
        spot.seesTarget = colliders.empty() || (physics->Raycast(eyePoint, aim - eyePoint, kInfinity, sight, seen) &&
                                                InHierarchy(*seen.gameObject, target));
        if (!best || Better(spot, *best, targetBottom)) best = spot;
      }
    }
  }
  return best;
}

// The interface control (a button, toggle, slider or joystick) covering a screen point, or
// null. A player aims a tap at the part of an object he can see, not through an icon: the
// interface does not swallow presses, so a press there would work the control too.
GameObject* ControlAt(World& world, const Vec2& point) {
  EventSystem* ui = EventSystem::Of(world);
  if (!ui) return nullptr;
  GameObject* handler = ui->HandlerAt(point);
  if (!handler) return nullptr;
  for (auto& c : handler->Components()) {
    if (dynamic_cast<UiPointerHandler*>(c.get())) return handler;
  }
  return nullptr;
}

// The point of the last `press`, for `release`.
std::optional<Vec2>& HeldPoint() {
  static std::optional<Vec2> point;
  return point;
}

using Action = ScriptCommand::Action;

bool TargetArgument(const std::string& args, TargetPattern& pattern, std::string& error) {
  if (args.empty()) return error = "expected an object", false;
  return ParseTarget(args, pattern, error);
}

CommandStep Press(ScriptContext& ctx, const TargetPattern& pattern, const char* command, Vec2& point) {
  GameObject& target = RequireTarget(ctx.world, pattern);
  if (!target.ActiveInHierarchy()) return CommandStep::Fail(std::string(command) + " " + pattern.ToString() + ": it is inactive");
  Camera* camera = Camera::Drawing();
  if (!camera) return CommandStep::Fail(std::string(command) + ": no camera draws the world");
  std::string reason;
  if (!PressPoint(*camera, target, point, reason)) {
    return CommandStep::Fail(std::string(command) + " " + pattern.ToString() + ": " + reason);
  }
  Input::PointerDown(0, point);
  HeldPoint() = point;
  return CommandStep::Done();
}

using json = nlohmann::json;

json Vector(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

bool PressPoint(const Camera& camera, const GameObject& target, Vec2& point, std::string& reason) {
  std::vector<Collider*> colliders;
  CollectColliders(target, colliders);
  if (colliders.empty()) {
    reason = "it has no enabled collider";
    return false;
  }
  Vec2 screen = camera.ScreenSize();
  std::string blocker;
  bool anyOnScreen = false;
  for (Collider* c : colliders) {
    Bounds b = c->WorldBounds();
    std::vector<Vec3> samples{b.Center()};
    for (float fx : {-0.4f, 0.0f, 0.4f}) {
      for (float fy : {-0.4f, 0.0f, 0.4f}) {
        for (float fz : {-0.4f, 0.0f, 0.4f}) samples.push_back(b.Center() + b.Size() * Vec3(fx, fy, fz));
      }
    }
    for (const Vec3& p : samples) {
      Vec3 s = camera.WorldToScreenPoint(p);
      if (s.z <= camera.nearClip || s.x < 0 || s.y < 0 || s.x >= screen.x || s.y >= screen.y) continue;
      anyOnScreen = true;
      if (GameObject* control = ControlAt(camera.GetWorld(), Vec2(s))) {
        if (blocker.empty()) blocker = control->Name();
        continue;
      }
      RaycastHit hit;
      if (!PointerSystem::PressTarget(camera, Vec2(s), hit)) continue;
      if (InHierarchy(*hit.gameObject, target)) {
        point = Vec2(s);
        return true;
      }
      if (blocker.empty()) blocker = hit.gameObject->Name();
    }
  }
  if (!anyOnScreen) reason = "no part of it is on screen for camera \"" + camera.GetGameObject().Name() + "\"";
  else if (!blocker.empty()) reason = "it is hidden behind \"" + blocker + "\"";
  else reason = "no press through camera \"" + camera.GetGameObject().Name() + "\" reaches it";
  return false;
}

void RegisterPhysicsCommands(ScriptLibrary& library) {
  // The monkey's check that play never drops the player out of the world: below him there is
  // always something solid (rays skip his own capsule, which they start inside).
  Monkey::AddInvariant("the player stands on or above the ground", [](World& world) -> std::string {
    GameObject* player = world.FindWithTag("Player");
    if (!player) return "";
    Vec3 p = player->transform.Position();
    std::ostringstream at;
    at << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "the player is at " + at.str();
    if (Physics::Raycast(p + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 1000.0f, kAllLayers, QueryTriggers::Ignore)) return "";
    return "nothing solid below the player at " + at.str();
  });
  library.Command("teleport", {[](const std::string& args, Action& action, std::string& error) {
    TargetPattern pattern;
    if (!TargetArgument(args, pattern, error)) return false;
    action = [pattern](ScriptContext& ctx) {
      GameObject& target = RequireTarget(ctx.world, pattern);
      GameObject& player = RequirePlayer(ctx.world);
      if (&target == &player) return CommandStep::Fail("teleport: " + pattern.ToString() + " is the player");
      std::optional<Spot> spot = StandingSpot(ctx.world, player, target);
      if (!spot) return CommandStep::Fail("teleport: no free ground about a metre from " + pattern.ToString());
      // The controller would collide on the way; switched off, setting the position teleports.
      CharacterController* cc = player.GetComponent<CharacterController>();
      bool wasEnabled = cc && cc->Enabled();
      if (cc) cc->SetEnabled(false);
      player.transform.SetPosition(spot->position);
      if (wasEnabled) cc->SetEnabled(true);
      LookAt(player, AimPoint(target));
      return CommandStep::Done();
    };
    return true;
  }});

  library.Command("look", {[](const std::string& args, Action& action, std::string& error) {
    TargetPattern pattern;
    if (!TargetArgument(args, pattern, error)) return false;
    action = [pattern](ScriptContext& ctx) {
      GameObject& target = RequireTarget(ctx.world, pattern);
      LookAt(RequirePlayer(ctx.world), AimPoint(target));
      return CommandStep::Done();
    };
    return true;
  }});

  library.Command("tap", {[](const std::string& args, Action& action, std::string& error) {
    TargetPattern pattern;
    if (!TargetArgument(args, pattern, error)) return false;
    action = [pattern](ScriptContext& ctx) {
      Vec2 point;
      CommandStep pressed = Press(ctx, pattern, "tap", point);
      if (pressed.kind == CommandStep::Kind::Fail) return pressed;
      // Down this frame, up the next, then one frame for the release to arrive.
      auto released = std::make_shared<bool>(false);
      return CommandStep::Each([point, released] {
        if (*released) return CommandStep::Done();
        Input::PointerUp(0, point);
        HeldPoint().reset();
        *released = true;
        return CommandStep::Again();
      });
    };
    return true;
  }});

  library.Command("press", {[](const std::string& args, Action& action, std::string& error) {
    TargetPattern pattern;
    if (!TargetArgument(args, pattern, error)) return false;
    action = [pattern](ScriptContext& ctx) {
      Vec2 point;
      CommandStep pressed = Press(ctx, pattern, "press", point);
      return pressed.kind == CommandStep::Kind::Fail ? pressed : CommandStep::Frames(1);
    };
    return true;
  }});

  library.Command("release", {[](const std::string& args, Action& action, std::string& error) {
    if (!args.empty()) return error = "takes no arguments", false;
    action = [](ScriptContext&) {
      if (!HeldPoint()) return CommandStep::Fail("release: nothing is pressed");
      Input::PointerUp(0, *HeldPoint());
      HeldPoint().reset();
      return CommandStep::Frames(1);
    };
    return true;
  }});

  library.Command("joystick", {[](const std::string& args, Action& action, std::string& error) {
    if (args == "off") {
      action = [](ScriptContext&) {
        Input::SetScriptedJoystick(std::nullopt);
        return CommandStep::Done();
      };
      return true;
    }
    std::istringstream in(args);
    float x = 0, y = 0;
    std::string rest;
    if (!(in >> x >> y) || (in >> rest) || !std::isfinite(x) || !std::isfinite(y)) {
      return error = "expected X Y (each -1 to 1) or off", false;
    }
    Vec2 v = ClampMagnitude(Vec2(x, y), 1.0f);
    action = [v](ScriptContext&) {
      Input::SetScriptedJoystick(v);
      return CommandStep::Done();
    };
    return true;
  }});

  library.Function("position", {0, [](World& world, const std::vector<TargetPattern>&) {
    return Vector(RequirePlayer(world).transform.Position());
  }});
  library.Function("distance", {2, [](World& world, const std::vector<TargetPattern>& t) {
    return json(Distance(RequireTarget(world, t[0]).transform.Position(), RequireTarget(world, t[1]).transform.Position()));
  }});
  library.Function("grounded", {0, [](World& world, const std::vector<TargetPattern>&) {
    GameObject& player = RequirePlayer(world);
    auto* cc = player.GetComponent<CharacterController>();
    if (!cc) throw EvalError{"grounded: the player has no CharacterController"};
    return json(cc->IsGrounded());
  }});
}

}  // namespace engine
