#pragma once
// The hint at the hole in the floor that a board repairs (the text table's Text22).
#include "game/outdoor/HintVolume.h"

namespace game {

class HelpDiraPol : public HintVolume {
 public:
  HelpDiraPol();
  static void Bind(engine::TypeBuilder<HelpDiraPol>& t);
};

}  // namespace game
