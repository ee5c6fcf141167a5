/*
 * Becomes the held "KeyRed" without a message, provided the release was not on the drop icon.
 */
#include "game/player/pickups/KeyRed.h"

#include "engine/content/TypeRegistry.h"

namespace game {

KeyRed::KeyRed() : GuardedPickUp({.counterKey = "KeyRed", .heldName = "KeyRed"}) {}

void KeyRed::Bind(engine::TypeBuilder<KeyRed>& t) { BindPickUp(t); }

}  // namespace game
