/*
 * Describes the controller as a capsule, in local space for its collider and in world space for
 * moving, and passes each motion to a short-lived CharacterMover. The mover writes flags and
 * velocity back, and SimpleMove relies on those flags lasting until the next frame.
 */
#include "engine/physics/CharacterController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>

namespace engine {

void CharacterController::Bind(TypeBuilder<CharacterController>& t) {
  t.Field("center", static_cast<Vec3 CharacterController::*>(&Collider::center))
      .Field("height", &CharacterController::height, {.min = 0, .unit = "m"})
      .Field("radius", &CharacterController::radius, {.min = 0, .unit = "m"})
      .Field("stepOffset", &CharacterController::stepOffset, {.min = 0, .unit = "m"})
      .Field("slopeLimit", &CharacterController::slopeLimit, {.min = 0, .max = 90, .unit = "degrees"})
      .Field("skinWidth", &CharacterController::skinWidth, {.min = 0, .unit = "m"})
      .Field("minMoveDistance", &CharacterController::minMoveDistance, {.min = 0, .unit = "m"})
      .AfterFieldSet(&CharacterController::FieldsChanged);
}

ColliderShape CharacterController::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = 1;
  return s;
}

bool CharacterController::StillDescribes(const ColliderShape& s) const {
  return s.kind == ColliderShape::Kind::Capsule && s.center == center && s.radius == radius && s.height == height &&
         s.direction == 1;
}

CharacterController::Capsule CharacterController::WorldCapsule() const {
  const Transform& t = GetTransform();
  Vec3 s = glm::abs(t.LossyScale());
  Capsule c;
  c.center = t.TransformPoint(center);
  // Height 2 and radius 0.5 at scale (1, 2, 3) give radius 1.5, height 4 and half segment 0.5. A
  // height under two radii is raised to them, leaving a sphere with half segment 0.
  c.radius = std::max(radius * std::max(s.x, s.z), 1e-3f);
  float h = std::max(height * s.y, 2 * c.radius);
  c.halfSegment = h * 0.5f - c.radius;
  return c;
}

int CharacterController::Move(const Vec3& motion) {
  PhysicsWorld* physics = PhysicsWorld::Of(GetWorld());
  // The mover dereferences the controller's proxy on construction, so this check must come first.
  if (!physics || !InPhysicsWorld()) return CollisionNone;
  CharacterMover mover(physics->Internals(), *this);
  return mover.Move(motion);
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  float dt = GetWorld().time.deltaTime();
  float gravity = PhysicsWorld::Of(GetWorld()) ? PhysicsWorld::Of(GetWorld())->Gravity().y : -9.81f;
  // On the ground the vertical motion is 0, and the mover's downward probe keeps contact. In the
  // air, a 0.02 s frame from rest at -9.81 gives about -0.196 m/s. The y of speed is ignored.
  fallSpeed = IsGrounded() ? 0.0f : fallSpeed + gravity * dt;
  Move(Vec3(speed.x * dt, fallSpeed * dt, speed.z * dt));
  return IsGrounded();
}

}  // namespace engine
