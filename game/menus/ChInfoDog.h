#pragma once
// The dog on the character-info turntable: walking, its steps as they are.
#include "game/menus/ChInfoFigure.h"

namespace game {

class ChInfoDog : public ChInfoFigure {
 public:
  static void Bind(engine::TypeBuilder<ChInfoDog>& t);

 protected:
  const Kind& Describe() const override;
};

}  // namespace game
