#pragma once
// Grandma on the character-info turntable: walking, her steps silent.
#include "game/menus/ChInfoFigure.h"

namespace game {

class ChInfoMa : public ChInfoFigure {
 public:
  static void Bind(engine::TypeBuilder<ChInfoMa>& t);

 protected:
  const Kind& Describe() const override;
};

}  // namespace game
