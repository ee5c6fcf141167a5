/*
 * Held as "Saw", the exact string that Wood's press test requires.
 */
#include "game/player/pickups/Saw.h"

#include "engine/content/TypeRegistry.h"

namespace game {

Saw::Saw() : PickUp({.counterKey = "Saw", .heldName = "Saw"}) {}

void Saw::Bind(engine::TypeBuilder<Saw>& t) { BindPickUp(t); }

}  // namespace game
