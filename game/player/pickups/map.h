#pragma once
// The map, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class map : public PickUp {
 public:
  map();
  static void Bind(engine::TypeBuilder<map>& t);
};

}  // namespace game
