/*
 * Tests for the knife on the press, then plays a sound and moves the existing small meat under
 * this piece. No new piece is created, so every cut relies on that object being found.
 */
#include "game/player/pickups/meatbig.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

meatbig::meatbig() : PickUp({.counterKey = "meatbig", .own = OwnObject::Keep}) {}

void meatbig::Bind(engine::TypeBuilder<meatbig>& t) {
  BindPickUp(t);
  t.FindsObject(kSmallMeat, &meatbig::smallMeat).UsesResource("Sound/SoundPut", &meatbig::putDownSound);
}

bool meatbig::AcceptPress() { return RequireHeld(kTool, VariblesGlobalText::Text49); }

void meatbig::OtherEffects() {
  engine::World& w = GetWorld();
  PlaySound(w, putDownSound);
  // If it is not found, only the move is skipped. With the big piece at height 3, the small one
  // goes to 2.
  if (engine::GameObject* meat = smallMeat.Get()) {
    meat->transform.SetPosition(GetTransform().Position() - engine::Vec3(0, kDrop, 0));
  }
}

}  // namespace game
