/*
 * Counts under "tabcode" but writes "Code" into SelectObject, so tests for the held note must use
 * "Code".
 */
#include "game/player/pickups/tabcode.h"

#include "engine/content/TypeRegistry.h"

namespace game {

tabcode::tabcode() : PickUp({.counterKey = "tabcode", .heldName = "Code"}) {}

void tabcode::Bind(engine::TypeBuilder<tabcode>& t) { BindPickUp(t); }

}  // namespace game
