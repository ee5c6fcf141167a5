#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class CharacterController;

// A press or release on a UI element, with the platform's pointer id (0 for the mouse or the
// first touch) and the position in screen pixels (origin bottom left, as touch positions are).
struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0};
  Vec2 pressPosition{0};
};

// A new solid contact with a non-kinematic rigid body, or a character controller's hit.
struct Collision {
  Collider* collider = nullptr;    // the other object's collider
  GameObject* gameObject = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

// The character controller touched a collider while moving.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 moveDirection{0};
  float moveLength = 0;
};

}  // namespace engine
