#pragma once
// The knife, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class Knife : public GuardedPickUp {
 public:
  Knife();
  static void Bind(engine::TypeBuilder<Knife>& t);
};

}  // namespace game
