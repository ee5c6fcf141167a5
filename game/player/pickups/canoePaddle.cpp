/*
 * Has neither message nor extra effects: a take advances the counter, sets the held name and
 * deactivates the object.
 */
#include "game/player/pickups/canoePaddle.h"

#include "engine/content/TypeRegistry.h"

namespace game {

canoePaddle::canoePaddle() : PickUp({.counterKey = "canoePaddle", .heldName = "canoePaddle"}) {}

void canoePaddle::Bind(engine::TypeBuilder<canoePaddle>& t) { BindPickUp(t); }

}  // namespace game
