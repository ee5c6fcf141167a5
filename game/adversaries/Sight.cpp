/*
 * Decides whether a watcher notices the player, in two steps of rising cost. InSightCone needs
 * only distance and angle; HeadInClearView then casts one ray and accepts it only if the first hit
 * carries the head tag. DrawSight has no part in the decision and just draws the result.
 */
#include "game/adversaries/Sight.h"

#include "engine/core/DebugDraw.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr const char* kHeadTag = "PlayerHead";
}

bool InSightCone(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& forward,
                 const engine::Vec3& player) {
  engine::Vec3 toPlayer = player - watcher;
  float distance = engine::Distance(watcher, player);
  if (distance > rule.range) return false;
  // The angle is measured to one side of forward, so 130 degrees covers 260 in all. With the
  // default rule, a player directly behind is noticed at 5 m but not at 20 m.
  return distance <= rule.nearDistance || engine::AngleBetween(toPlayer, forward) < rule.coneAngle;
}

bool HeadInClearView(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& player,
                     SightRay* ray) {
  engine::Vec3 eye = watcher + engine::Vec3(0.0f, rule.eyeHeight, 0.0f);
  engine::Vec3 target = player + engine::Vec3(0.0f, rule.targetHeight, 0.0f);
  engine::Vec3 direction = target - eye;
  // Returns before `ray` is written, so the caller's record stays as it was.
  if (glm::dot(direction, direction) <= 0.0f) return false;  // no direction to look in
  engine::RaycastHit hit;
  bool hitAnything = engine::Physics::Raycast(eye, engine::Normalized(direction), hit);
  bool seen = hitAnything && hit.CompareTag(kHeadTag);
  if (ray) *ray = {true, seen, eye, hitAnything ? hit.point : target};
  return seen;
}

void DrawSight(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& forward, const SightRay& ray) {
  if (!engine::DebugDraw::Enabled()) return;
  using engine::DebugDraw;
  using engine::Vec3;
  constexpr float kGazeLength = 10.0f;
  constexpr int kCircleSegments = 32;
  const Vec3 eye = watcher + Vec3(0.0f, rule.eyeHeight, 0.0f);
  DebugDraw::AddLine(eye, eye + engine::Normalized(forward) * std::min(kGazeLength, rule.range), kSightGazeColor);
  const Vec3 lift(0.0f, 0.05f, 0.0f);
  for (int i = 0; i < kCircleSegments; ++i) {
    // Point k lies at k/32 of a full turn: k = 8 is on +x, and k = 32 falls on point 0 again,
    // which closes the circle.
    auto at = [&](int k) {
      float a = float(k) / kCircleSegments * 2.0f * engine::kPi;
      return watcher + lift + Vec3(std::sin(a), 0.0f, std::cos(a)) * rule.nearDistance;
    };
    DebugDraw::AddLine(at(i), at(i + 1), kSightGazeColor);
  }
  if (ray.cast) DebugDraw::AddLine(ray.from, ray.to, ray.seen ? kSightSeenColor : kSightBlockedColor);
}

}  // namespace game
