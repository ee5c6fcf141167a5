#pragma once
// Ray, sphere and overlap queries against the current world's colliders.
//
// Rules every query follows: colliders the query starts inside are skipped (a ray from inside
// a box passes out of it; a sphere cast skips what the sphere overlaps at its start); only
// layers in `layerMask` are considered (the default mask leaves out "IgnoreRaycast"); triggers
// are hit unless `triggers` says Ignore; disabled colliders and inactive objects are never hit.
// A maximum distance of infinity is allowed.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

#include <string>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};     // the surface normal at the hit, facing the query
  float distance = 0;  // from the origin (a sphere cast: how far the sphere travelled)
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;    // the body the collider moves with, if any

  // The hit object's tag, or "" when nothing was hit.
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const { return gameObject && gameObject->CompareTag(tag); }
};

class Physics {
 public:
  // The first collider along the ray.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, unsigned layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      unsigned layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      unsigned layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider along the ray, nearest first (one hit per collider).
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            unsigned layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  // The first collider a sphere of `radius` touches when moved along `direction`. Colliders of
  // `ignore` and its descendants are passed through (a body casting from inside itself).
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, unsigned layerMask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Collide, const GameObject* ignore = nullptr);
  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(const Vec3& position, float radius,
                                              unsigned layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  // The world's gravity (metres per second squared).
  static Vec3 Gravity();
};

}  // namespace engine
