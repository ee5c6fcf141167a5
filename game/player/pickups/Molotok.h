#pragma once
// The hammer, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class Molotok : public PickUp {
 public:
  Molotok();
  static void Bind(engine::TypeBuilder<Molotok>& t);
};

}  // namespace game
