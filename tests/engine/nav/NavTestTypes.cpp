/*
 * Supplies the behaviours that the navigation scenes use: a player driven by the scripted joystick
 * and a counter of trigger events. Registration comes before scene loading, and each Bind exposes
 * its fields by name. The player carries its fall speed from one update to the next.
 */
#include "tests/engine/nav/NavTestTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace testing_support {

void NavTestPlayer::Bind(engine::TypeBuilder<NavTestPlayer>& t) { t.Field("speed", &NavTestPlayer::speed); }

void NavTestPlayer::Update() {
  auto* controller = GetGameObject().GetComponent<engine::CharacterController>();
  if (!controller) return;
  float dt = GetWorld().time.deltaTime();
  // Without a script the stick is zero, yet gravity still acts. Clamping turns (1, 1) into about
  // (0.71, 0.71), so diagonals are no faster.
  engine::Vec2 stick = engine::ClampMagnitude(engine::Input::ScriptedJoystick().value_or(engine::Vec2(0)), 1.0f);
  const engine::Transform& t = GetTransform();
  engine::Vec3 forward = t.Forward(), right = t.Right();
  // Flattened before normalizing, so looking up or down does not slow the walk.
  forward.y = right.y = 0;
  engine::Vec3 walk = (engine::Normalized(right) * stick.x + engine::Normalized(forward) * stick.y) * speed;
  // The small downward speed on the ground keeps the controller pressed against it, so it stays
  // grounded.
  fallSpeed = controller->IsGrounded() ? -1.0f : fallSpeed + engine::Physics::Gravity().y * dt;
  controller->Move((walk + engine::Vec3(0, fallSpeed, 0)) * dt);
}

void TriggerCounter::Bind(engine::TypeBuilder<TriggerCounter>& t) {
  t.Field("enters", &TriggerCounter::enters).Field("exits", &TriggerCounter::exits);
}
void TriggerCounter::OnTriggerEnter(engine::Collider&) { ++enters; }
void TriggerCounter::OnTriggerExit(engine::Collider&) { ++exits; }

void RegisterNavTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Types().Add<NavTestPlayer>("NavTestPlayer");
  engine::Types().Add<TriggerCounter>("TriggerCounter");
}

}  // namespace testing_support
