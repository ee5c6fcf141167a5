#pragma once
// The axe, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class Axe : public PickUp {
 public:
  Axe();
  static void Bind(engine::TypeBuilder<Axe>& t);
};

}  // namespace game
