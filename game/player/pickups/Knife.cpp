/*
 * Held as "Knife", the exact string that meatbig's press test compares with.
 */
#include "game/player/pickups/Knife.h"

#include "engine/content/TypeRegistry.h"

namespace game {

Knife::Knife() : GuardedPickUp({.counterKey = "Knife", .heldName = "Knife"}) {}

void Knife::Bind(engine::TypeBuilder<Knife>& t) { BindPickUp(t); }

}  // namespace game
