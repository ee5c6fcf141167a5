#pragma once
// The wrench, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class wrench01 : public GuardedPickUp {
 public:
  wrench01();
  static void Bind(engine::TypeBuilder<wrench01>& t);
};

}  // namespace game
