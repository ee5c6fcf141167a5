/*
 * Sets up the same take as wheel1, with a separate counter and held name.
 */
#include "game/player/pickups/wheel2.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

// Text16 is shown only after SelectObject has been set to "wheel2".
wheel2::wheel2()
    : PickUp({.counterKey = "wheel2",
              .heldName = "wheel2",
              .message = &VariblesGlobalText::Text16,
              .messageAt = MessageAt::AfterHolding}) {}

void wheel2::Bind(engine::TypeBuilder<wheel2>& t) { BindPickUp(t); }

}  // namespace game
