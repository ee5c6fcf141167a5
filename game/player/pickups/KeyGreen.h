#pragma once
// The green key, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class KeyGreen : public GuardedPickUp {
 public:
  KeyGreen();
  static void Bind(engine::TypeBuilder<KeyGreen>& t);
};

}  // namespace game
