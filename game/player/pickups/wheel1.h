#pragma once
// The first car wheel, taken into the hand; the message tells what it is for.
#include "game/player/pickups/PickUp.h"

namespace game {

class wheel1 : public PickUp {
 public:
  wheel1();
  static void Bind(engine::TypeBuilder<wheel1>& t);
};

}  // namespace game
