/*
 * Combines the guarded release test with the default row: reach 3.0, no message, object
 * deactivated.
 */
#include "game/player/pickups/KeyGreen.h"

#include "engine/content/TypeRegistry.h"

namespace game {

KeyGreen::KeyGreen() : GuardedPickUp({.counterKey = "KeyGreen", .heldName = "KeyGreen"}) {}

void KeyGreen::Bind(engine::TypeBuilder<KeyGreen>& t) { BindPickUp(t); }

}  // namespace game
