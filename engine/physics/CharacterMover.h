#pragma once
// One Move of a character controller, on Bullet's convex sweeps. Three passes, as a walking
// body does it: up (a possible step plus any upward motion), sideways (sliding along what it
// meets, a few times), down (undoing the step, following the ground down stairs). Stepping
// up onto ground too steep to walk is taken back.
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"

#include <vector>

namespace engine {

class CharacterMover {
 public:
  CharacterMover(PhysicsWorld::Impl& impl, CharacterController& controller);
  int Move(const Vec3& motion);

 private:
  struct Hit {
    bool hit = false;
    float fraction = 1;
    Vec3 point{0};
    Vec3 normal{0};
    ColliderProxy* proxy = nullptr;
  };
  struct Touch {
    ColliderProxy* proxy;
    Vec3 point, normal;
    float travelled;
  };
  struct Attempt {
    Vec3 center{0};
    int flags = CollisionNone;
    bool steppedUp = false;
    bool landedSteep = false;
    std::vector<Touch> touches;
  };

  Attempt Try(const Vec3& start, const Vec3& motion, float stepUp, bool wasGrounded);
  Vec3 Slide(Vec3 center, const Vec3& motion, Attempt& a, float& travelled);
  Hit Sweep(const Vec3& from, const Vec3& delta) const;
  static Vec3 Advance(const Vec3& from, const Vec3& delta, const Hit& hit);
  void Recover(Vec3& center);
  Vec3 SurfaceNormal(const Hit& hit, const Vec3& center) const;
  bool Walkable(const Vec3& normal) const;
  bool OnWalkableFace(const Hit& hit, const Vec3& center) const;
  bool Blocks(const ColliderProxy& p) const;
  bool Blocks(const btCollisionObject* object) const;
  void PlaceObject(const Vec3& center);
  static void Record(Attempt& a, const Hit& hit, float travelled);
  void Finish(const Vec3& start, const Vec3& motion, Attempt& result);
  void DeliverHits(const std::vector<ControllerColliderHit>& hits, const std::vector<Ref<Collider>>& hitColliders);

  PhysicsWorld::Impl& impl;
  CharacterController& controller;
  ColliderProxy& proxy;
};

}  // namespace engine
