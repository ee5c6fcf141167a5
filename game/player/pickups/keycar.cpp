/*
 * Leaves all but the two names at their defaults, so the object is deactivated when taken.
 */
#include "game/player/pickups/keycar.h"

#include "engine/content/TypeRegistry.h"

namespace game {

keycar::keycar() : PickUp({.counterKey = "keycar", .heldName = "keycar"}) {}

void keycar::Bind(engine::TypeBuilder<keycar>& t) { BindPickUp(t); }

}  // namespace game
