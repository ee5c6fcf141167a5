#pragma once
// How an adversary notices the player: he must be within range, in the view cone or close by,
// and the first thing a ray from the adversary's eyes towards him meets must be his head.
// Walls, furniture and other bodies block the view; the player's own body is on the layer rays
// skip, so the ray reaches the head collider tagged "PlayerHead".
//
// The gates that depend on the game (the player hidden, ghost mode, a stunned adversary) are
// the caller's; they come first because they are cheaper than any ray.
#include "engine/math/Math.h"

namespace game {

// One adversary's eyes. Grandma: the defaults. Grandpa sees a wider cone, the dog all round.
struct SightRule {
  float eyeHeight = 1.7f;      // eyes above the adversary's position, m
  float targetHeight = 0.8f;   // the point looked at, above the player's position, m
  float range = 50.0f;         // seen at most this far (positions), m
  float coneAngle = 130.0f;    // seen when the angle to him from the forward is below this, degrees
  float nearDistance = 7.0f;   // ... or when he is at most this close, in any direction, m
};

// The player is in range and in the cone or near (geometry only, no ray). Distances and the
// angle use the full 3D vectors between the two positions.
bool InSightCone(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& forward,
                 const engine::Vec3& player);

// The ray of one look, for the debug lines: from the eyes to the first thing it met (or as far
// as the player's target point when it met nothing).
struct SightRay {
  bool cast = false;  // false: he was outside the cone, no ray was needed
  bool seen = false;
  engine::Vec3 from{0.0f};
  engine::Vec3 to{0.0f};
};

// A ray of unlimited length from the watcher's eyes towards the player's target point, against
// the default ray layers, first hits a collider tagged "PlayerHead". `ray`, if given, is where
// it went.
bool HeadInClearView(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& player,
                     SightRay* ray = nullptr);

// Both of the above: the ray is cast only for a player in the cone.
inline bool SeesPlayer(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& forward,
                       const engine::Vec3& player, SightRay* ray = nullptr) {
  return InSightCone(rule, watcher, forward, player) && HeadInClearView(rule, watcher, player, ray);
}

// With the debug lines on (F3), one look for this frame: the ray, green when it reached his
// head, red where something blocked it (seen from his own eyes it is short: it points at him);
// and, so a level designer sees where the adversary looks, its gaze ahead (yellow, up to 10 m)
// and the circle within which it notices him in any direction.
void DrawSight(const SightRule& rule, const engine::Vec3& watcher, const engine::Vec3& forward, const SightRay& ray);

inline const engine::Color kSightSeenColor{0.2f, 1.0f, 0.2f, 1.0f};
inline const engine::Color kSightBlockedColor{1.0f, 0.25f, 0.2f, 1.0f};
inline const engine::Color kSightGazeColor{1.0f, 0.85f, 0.2f, 1.0f};

}  // namespace game
