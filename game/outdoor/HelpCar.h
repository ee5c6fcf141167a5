#pragma once
// The hint at the broken car (the text table's Text14).
#include "game/outdoor/HintVolume.h"

namespace game {

class HelpCar : public HintVolume {
 public:
  HelpCar();
  static void Bind(engine::TypeBuilder<HelpCar>& t);
};

}  // namespace game
