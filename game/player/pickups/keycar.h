#pragma once
// The car key, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class keycar : public PickUp {
 public:
  keycar();
  static void Bind(engine::TypeBuilder<keycar>& t);
};

}  // namespace game
