/*
 * Adds no effects of its own, so the common steps of TakeObject are the whole take.
 */
#include "game/player/pickups/Kusachki.h"

#include "engine/content/TypeRegistry.h"

namespace game {

Kusachki::Kusachki() : GuardedPickUp({.counterKey = "Kusachki", .heldName = "Kusachki"}) {}

void Kusachki::Bind(engine::TypeBuilder<Kusachki>& t) { BindPickUp(t); }

}  // namespace game
