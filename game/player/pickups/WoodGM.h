#pragma once
// The loose board, once cut free, held as "Wood". It stays active when taken: the
// interaction controller hides it while it is held.
#include "game/player/pickups/PickUp.h"

namespace game {

class WoodGM : public PickUp {
 public:
  WoodGM();
  static void Bind(engine::TypeBuilder<WoodGM>& t);
};

}  // namespace game
