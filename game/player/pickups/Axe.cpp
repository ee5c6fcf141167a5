/*
 * Defines a pick-up without a message; its counter key "AXE" and held name "Axe" differ in case.
 */
#include "game/player/pickups/Axe.h"

#include "engine/content/TypeRegistry.h"

namespace game {

Axe::Axe() : PickUp({.counterKey = "AXE", .heldName = "Axe"}) {}

void Axe::Bind(engine::TypeBuilder<Axe>& t) { BindPickUp(t); }

}  // namespace game
