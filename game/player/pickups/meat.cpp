/*
 * Differs from the default row only in Keep, which makes TakeObject's last step do nothing.
 */
#include "game/player/pickups/meat.h"

#include "engine/content/TypeRegistry.h"

namespace game {

meat::meat() : PickUp({.counterKey = "meat", .heldName = "meat", .own = OwnObject::Keep}) {}

void meat::Bind(engine::TypeBuilder<meat>& t) { BindPickUp(t); }

}  // namespace game
