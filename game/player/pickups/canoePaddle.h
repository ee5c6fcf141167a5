#pragma once
// The boat paddle, taken into the hand.
#include "game/player/pickups/PickUp.h"

namespace game {

class canoePaddle : public PickUp {
 public:
  canoePaddle();
  static void Bind(engine::TypeBuilder<canoePaddle>& t);
};

}  // namespace game
