#pragma once
// Grandpa's alarm round his camp: the player walking in while grandpa stands at his post sends
// him where the player is (`HumanPa::State2`). Nothing is shown; the volume stays, and each new
// entry raises the alarm again; standing in it does not.
#include "game/outdoor/PlayerVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class game2PaTrigger2 : public PlayerVolume {
 public:
  static void Bind(engine::TypeBuilder<game2PaTrigger2>& t);

 protected:
  void OnPlayerEnters() override;
};

}  // namespace game
