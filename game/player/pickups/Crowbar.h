#pragma once
// The crowbar, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class Crowbar : public PickUp {
 public:
  Crowbar();
  static void Bind(engine::TypeBuilder<Crowbar>& t);
};

}  // namespace game
