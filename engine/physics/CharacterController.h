#pragma once
// An upright capsule moved only by Move(motion): it slides along walls, climbs steps up to
// `stepOffset` and slopes up to `slopeLimit`, and reports where it touched. It is also a
// collider the rest of the world sees: rays hit it, triggers notice it, rigid bodies bump into
// it. While disabled it neither collides nor is hit, so writing the transform teleports; when
// enabled again it takes the transform's position.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

// Where the capsule touched during the last Move, OR'ed together.
enum CollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

class CharacterController : public Collider {
 public:
  // Total height including both caps, and radius (metres, scaled by the object's scale).
  // A height below twice the radius gives a sphere. Both may change at run time.
  float height = 2.0f;
  float radius = 0.5f;
  float stepOffset = 0.3f;   // highest step climbed
  float slopeLimit = 45.0f;  // steepest slope walked up, degrees
  float skinWidth = 0.08f;   // ground closer than this counts as touched
  float minMoveDistance = 0.0f;

  static void Bind(TypeBuilder<CharacterController>& t);
  ColliderShape Shape() const override;
  bool StillDescribes(const ColliderShape& shape) const override;

  // Moves by `motion` (metres, world space) as far as the world allows; returns the flags.
  // Behaviours on this object get OnControllerColliderHit for each collider touched.
  int Move(const Vec3& motion);
  // Moves along the ground at `speed` (metres per second) for this frame, with gravity.
  bool SimpleMove(const Vec3& speed);

  bool IsGrounded() const { return (collisionFlags & CollisionBelow) != 0; }
  int Flags() const { return collisionFlags; }
  // The displacement of the last Move divided by its frame's delta time.
  Vec3 Velocity() const { return velocity; }

  // World-space capsule: centre, radius and the half length of the straight part.
  struct Capsule {
    Vec3 center{0};
    float radius = 0.5f;
    float halfSegment = 0.5f;
  };
  Capsule WorldCapsule() const;

 private:
  friend class CharacterMover;
  int collisionFlags = CollisionNone;
  Vec3 velocity{0};
  float fallSpeed = 0;  // SimpleMove's accumulated gravity
  // Colliders touched by the previous Move, for collision enter (as registration ids).
  std::vector<unsigned> touched;
};

}  // namespace engine
