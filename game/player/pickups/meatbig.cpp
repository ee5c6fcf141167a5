#include "game/player/pickups/meatbig.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

meatbig::meatbig() : PickUp({.counterKey = "meatbig", .own = OwnObject::Keep}) {}

void meatbig::Bind(engine::TypeBuilder<meatbig>& t) {
  BindPickUp(t);
  t.FindsObject(kSmallMeat).UsesResource(kPutDownSound);
}

bool meatbig::AcceptPress() { return RequireHeld(kTool, VariblesGlobalText::Text49); }

void meatbig::OtherEffects() {
  engine::World& w = GetWorld();
  PlaySound(w, kPutDownSound);
  if (engine::GameObject* meat = FindObject(w, kSmallMeat, "meatbig")) {
    meat->transform.SetPosition(GetTransform().Position() - engine::Vec3(0, kDrop, 0));
  }
}

}  // namespace game
