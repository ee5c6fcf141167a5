#pragma once
// The physics world: a Bullet dynamics world behind the collider, rigid body and character
// controller components. Each fixed step (0.02 s) it syncs moved transforms into Bullet, runs
// exactly one Bullet step, writes dynamic bodies back to their transforms and then tells the
// behaviours of both objects about trigger and collision contacts that began or ended.
#include "engine/core/GameObject.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class ContactEvents;

class PhysicsWorld : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The physics world of a world (null when it has none) and of the current world.
  static PhysicsWorld* Of(const World& world);
  static PhysicsWorld* Current();

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  void OnSceneUnloading(World& world) override;
  void OnSceneLoaded(World& world, const SceneInfo& scene) override;
  void FixedStep(World& world) override;

  // --- Components join and leave (their OnEnable/OnDisable) -----------------------------
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // --- Queries (Physics.h forwards here) ----------------------------------------------------
  struct QueryFilter {
    unsigned layerMask = kDefaultRaycastLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    const GameObject* ignoreRoot = nullptr;  // skips this object's and its descendants' colliders
  };
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
               RaycastHit& hit);
  void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                  const QueryFilter& filter, std::vector<RaycastHit>& hits);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  const QueryFilter& filter, RaycastHit& hit);
  void OverlapSphere(const Vec3& position, float radius, const QueryFilter& filter,
                     std::vector<Collider*>& colliders);
  // An upright capsule: `halfSegment` is half the length of its straight part.
  void OverlapCapsule(const Vec3& center, float radius, float halfSegment, const QueryFilter& filter,
                      std::vector<Collider*>& colliders);

  // Registered objects (benchmarks, tests).
  size_t ColliderCount() const;
  size_t BodyCount() const;

  struct Impl;
  Impl& Internals() { return *impl; }
  ContactEvents& Events();

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace engine
