/*
 * Sets up a guarded pick-up that shows Text21. The default messageAt applies, so the message comes
 * before SelectObject becomes "Screwdriver".
 */
#include "game/player/pickups/Screwdriver.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

Screwdriver::Screwdriver()
    : GuardedPickUp({.counterKey = "Screwdriver",
                     .heldName = "Screwdriver",
                     .message = &VariblesGlobalText::Text21}) {}

void Screwdriver::Bind(engine::TypeBuilder<Screwdriver>& t) { BindPickUp(t); }

}  // namespace game
