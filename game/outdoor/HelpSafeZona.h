#pragma once
// The hint at the way into the safe corner, where the adversaries cannot follow (the text table's Text28).
#include "game/outdoor/HintVolume.h"

namespace game {

class HelpSafeZona : public HintVolume {
 public:
  HelpSafeZona();
  static void Bind(engine::TypeBuilder<HelpSafeZona>& t);
};

}  // namespace game
