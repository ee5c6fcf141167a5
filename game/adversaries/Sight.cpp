#include "game/adversaries/Sight.h"

#include "engine/core/DebugDraw.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {
constexpr const char* kHeadTag = "PlayerHead";
}

bool InSightCone(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& forward,
                 const engine::Vec3& player) {
  engine::Vec3 toPlayer = player - watcher;
  float distance = engine::Distance(watcher, player);
  if (distance > rule.range) return false;
  return distance <= rule.nearDistance || engine::AngleBetween(toPlayer, forward) < rule.coneAngle;
}

bool HeadInClearView(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& player,
                     SightRay* ray) {
  engine::Vec3 eye = watcher + engine::Vec3(0.0f, rule.eyeHeight, 0.0f);
  engine::Vec3 target = player + engine::Vec3(0.0f, rule.targetHeight, 0.0f);
  engine::Vec3 direction = target - eye;
  if (glm::dot(direction, direction) <= 0.0f) return false;  // no direction to look in
  engine::RaycastHit hit;
  bool hitAnything = engine::Physics::Raycast(eye, engine::Normalized(direction), hit);
  bool seen = hitAnything && hit.CompareTag(kHeadTag);
  if (ray) *ray = {true, seen, eye, hitAnything ? hit.point : target};
  return seen;
}

void DrawSightRay(const SightRay& ray) {
  if (!ray.cast || !engine::DebugDraw::Enabled()) return;
  const engine::Color seen(0.2f, 1.0f, 0.2f, 1.0f), blocked(1.0f, 0.25f, 0.2f, 1.0f);
  engine::DebugDraw::AddLine(ray.from, ray.to, ray.seen ? seen : blocked);
}

}  // namespace game
