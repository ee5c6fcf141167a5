#pragma once
// The dark key, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class KeyDark : public GuardedPickUp {
 public:
  KeyDark();
  static void Bind(engine::TypeBuilder<KeyDark>& t);
};

}  // namespace game
