#pragma once
// The jerrycan, taken into the hand; the message tells what it is for.
#include "game/player/pickups/PickUp.h"

namespace game {

class jerrycan : public PickUp {
 public:
  jerrycan();
  static void Bind(engine::TypeBuilder<jerrycan>& t);
};

}  // namespace game
