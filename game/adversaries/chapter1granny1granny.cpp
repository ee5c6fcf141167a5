/*
 * Turns an actor towards the view object each frame and starts its attack once the shared Action
 * flag becomes 1.
 */
#include "game/adversaries/chapter1granny1granny.h"

#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void chapter1granny1granny::Bind(engine::TypeBuilder<chapter1granny1granny>& t) {
  t.Field("Player", &chapter1granny1granny::Player)
      .Field("AnimT2", &chapter1granny1granny::AnimT2)
      .ClassField("Action", &chapter1granny1granny::Action);
}

// Action is class-wide and outlives the object, so a value of 1 from an earlier run would start
// the attack at once.
void chapter1granny1granny::Start() { Action = 0; }

void chapter1granny1granny::Update() {
  engine::Transform& self = GetTransform();
  if (Player) {
    engine::Vec3 toView = Player->transform.Position() - self.Position();
    if (engine::Length(toView) > 1e-5f) {
      // The remaining angle shrinks by a tenth per frame: 90 degrees becomes 81, then 72.9.
      self.SetRotation(engine::Slerp(self.Rotation(), engine::LookRotation(toView), kTurnShare));
    }
  }
  if (Action == 1) SetAnimate("attack");
}

void chapter1granny1granny::SetAnimate(const std::string& name) {
  if (name == AnimT2) return;
  // Remembered before the animator is looked up, so a repeated call with the same name returns
  // early even if none was found.
  AnimT2 = name;
  auto* animator = GetGameObject().GetComponentInChildren<engine::Animator>();
  if (!animator) return;
  for (const char* flag : {"die", "search", "idle", "attack", "walk"}) animator->SetBool(flag, false);
  animator->SetBool(name, true);
}

}  // namespace game
