#pragma once
// The nails: taking them counts them for the ladder repair and removes them.
#include "game/player/pickups/PickUp.h"

namespace game {

class Gvozi : public PickUp {
 public:
  Gvozi();
  static void Bind(engine::TypeBuilder<Gvozi>& t);

 protected:
  void OtherEffects() override;
};

}  // namespace game
