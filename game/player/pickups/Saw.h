#pragma once
// The saw, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class Saw : public PickUp {
 public:
  Saw();
  static void Bind(engine::TypeBuilder<Saw>& t);
};

}  // namespace game
