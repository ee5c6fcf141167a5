/*
 * Relies on the guarded base to refuse drop-icon releases; an accepted one makes "wrench01" the
 * held item.
 */
#include "game/player/pickups/wrench01.h"

#include "engine/content/TypeRegistry.h"

namespace game {

wrench01::wrench01() : GuardedPickUp({.counterKey = "wrench01", .heldName = "wrench01"}) {}

void wrench01::Bind(engine::TypeBuilder<wrench01>& t) { BindPickUp(t); }

}  // namespace game
