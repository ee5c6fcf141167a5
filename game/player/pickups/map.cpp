/*
 * Within namespace game, the plain name map means this pick-up, not std::map.
 */
#include "game/player/pickups/map.h"

#include "engine/content/TypeRegistry.h"

namespace game {

map::map() : PickUp({.counterKey = "map", .heldName = "map"}) {}

void map::Bind(engine::TypeBuilder<map>& t) { BindPickUp(t); }

}  // namespace game
