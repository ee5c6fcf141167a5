/*
 * Sets up the same take as wheel2 under its own counter key and held name.
 */
#include "game/player/pickups/wheel1.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

// The message follows the held name, so SelectObject is already "wheel1" when it shows.
wheel1::wheel1()
    : PickUp({.counterKey = "wheel1",
              .heldName = "wheel1",
              .message = &VariblesGlobalText::Text16,
              .messageAt = MessageAt::AfterHolding}) {}

void wheel1::Bind(engine::TypeBuilder<wheel1>& t) { BindPickUp(t); }

}  // namespace game
