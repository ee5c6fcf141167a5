#pragma once
// Grandpa on the character-info turntable: walking, his steps silent.
#include "game/menus/ChInfoFigure.h"

namespace game {

class ChInfoPa : public ChInfoFigure {
 public:
  static void Bind(engine::TypeBuilder<ChInfoPa>& t);

 protected:
  const Kind& Describe() const override;
};

}  // namespace game
