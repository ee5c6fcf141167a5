#pragma once
// A volume in the water below the bridge (and along the river): a player who falls in is put
// back at "SpawnPoint" at once, his controller off for the move. No death is counted and
// nothing else changes, however often it happens.
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "game/outdoor/PlayerVolume.h"

namespace engine {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace engine

namespace game {

class game2MostDeathTtrigger : public PlayerVolume {
 public:
  engine::Ref<engine::GameObject> Player;  // "FPSController", found before Start

  static void Bind(engine::TypeBuilder<game2MostDeathTtrigger>& t);

 protected:
  void OnPlayerEnters() override;

 private:
  engine::FindOnUse<> spawnPoint;  // "SpawnPoint"
};

}  // namespace game
