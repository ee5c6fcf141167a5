#pragma once
// The hint at a cabinet the player can hide in (the text table's Text13).
#include "game/outdoor/HintVolume.h"

namespace game {

class HelpShkaff : public HintVolume {
 public:
  HelpShkaff();
  static void Bind(engine::TypeBuilder<HelpShkaff>& t);
};

}  // namespace game
