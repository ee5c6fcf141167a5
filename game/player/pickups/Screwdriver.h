#pragma once
// The screwdriver, taken into the hand with a hint about the safe.
#include "game/player/pickups/PickUp.h"

namespace game {

class Screwdriver : public GuardedPickUp {
 public:
  Screwdriver();
  static void Bind(engine::TypeBuilder<Screwdriver>& t);
};

}  // namespace game
