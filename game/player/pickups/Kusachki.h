#pragma once
// The wire cutters, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class Kusachki : public GuardedPickUp {
 public:
  Kusachki();
  static void Bind(engine::TypeBuilder<Kusachki>& t);
};

}  // namespace game
