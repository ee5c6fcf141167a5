#pragma once
// The continue panel: its button leads to the game-mode screen, to play again.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PanelLoad2 : public engine::Behaviour {
 public:
  static void Bind(engine::TypeBuilder<PanelLoad2>& t);

  // Loads the game-mode screen.
  void btnContinue();
};

}  // namespace game
