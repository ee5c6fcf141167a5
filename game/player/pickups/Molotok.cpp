/*
 * Derives from PickUp directly, so its release goes without the drop-icon test of GuardedPickUp.
 */
#include "game/player/pickups/Molotok.h"

#include "engine/content/TypeRegistry.h"

namespace game {

Molotok::Molotok() : PickUp({.counterKey = "Molotok", .heldName = "Molotok"}) {}

void Molotok::Bind(engine::TypeBuilder<Molotok>& t) { BindPickUp(t); }

}  // namespace game
