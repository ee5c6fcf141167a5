#pragma once
// The second car wheel, taken into the hand; the message tells what it is for.
#include "game/player/pickups/PickUp.h"

namespace game {

class wheel2 : public PickUp {
 public:
  wheel2();
  static void Bind(engine::TypeBuilder<wheel2>& t);
};

}  // namespace game
