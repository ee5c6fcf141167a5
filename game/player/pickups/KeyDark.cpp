/*
 * Writes "KeyDark" into SelectObject after a release the guarded base accepts, then deactivates
 * its object.
 */
#include "game/player/pickups/KeyDark.h"

#include "engine/content/TypeRegistry.h"

namespace game {

KeyDark::KeyDark() : GuardedPickUp({.counterKey = "KeyDark", .heldName = "KeyDark"}) {}

void KeyDark::Bind(engine::TypeBuilder<KeyDark>& t) { BindPickUp(t); }

}  // namespace game
