#pragma once
// The red key, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class KeyRed : public GuardedPickUp {
 public:
  KeyRed();
  static void Bind(engine::TypeBuilder<KeyRed>& t);
};

}  // namespace game
