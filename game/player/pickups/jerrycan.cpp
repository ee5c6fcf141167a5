/*
 * Sets up a take that shows Text16, the same slot both wheels use.
 */
#include "game/player/pickups/jerrycan.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

// AfterHolding means SelectObject is already "jerrycan" when the message is shown.
jerrycan::jerrycan()
    : PickUp({.counterKey = "jerrycan",
              .heldName = "jerrycan",
              .message = &VariblesGlobalText::Text16,
              .messageAt = MessageAt::AfterHolding}) {}

void jerrycan::Bind(engine::TypeBuilder<jerrycan>& t) { BindPickUp(t); }

}  // namespace game
