/*
 * Counts under "WoodGM" but is held as "Wood", with a reach of 5.0 instead of 3.0.
 */
#include "game/player/pickups/WoodGM.h"

#include "engine/content/TypeRegistry.h"

namespace game {

WoodGM::WoodGM()
    : PickUp({.counterKey = "WoodGM", .heldName = "Wood", .reach = 5.0f, .own = OwnObject::Keep}) {}

void WoodGM::Bind(engine::TypeBuilder<WoodGM>& t) { BindPickUp(t); }

}  // namespace game
