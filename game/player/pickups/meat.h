#pragma once
// The small piece of meat (the dog's bait). It stays active when taken: the interaction
// controller hides it and keeps it at its home position while it is held.
#include "game/player/pickups/PickUp.h"

namespace game {

class meat : public PickUp {
 public:
  meat();
  static void Bind(engine::TypeBuilder<meat>& t);
};

}  // namespace game
