#pragma once
// The note with the door code, held as "Code".
#include "game/player/pickups/PickUp.h"

namespace game {

class tabcode : public PickUp {
 public:
  tabcode();
  static void Bind(engine::TypeBuilder<tabcode>& t);
};

}  // namespace game
