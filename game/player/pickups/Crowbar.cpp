/*
 * Sets up a plain take: default reach of 3.0, no message, object deactivated afterwards.
 */
#include "game/player/pickups/Crowbar.h"

#include "engine/content/TypeRegistry.h"

namespace game {

Crowbar::Crowbar() : PickUp({.counterKey = "Crowbar", .heldName = "Crowbar"}) {}

void Crowbar::Bind(engine::TypeBuilder<Crowbar>& t) { BindPickUp(t); }

}  // namespace game
