/*
 * Passes the player and the spawn point to MovePlayerTo at each entry; the volume keeps no state
 * and does not destroy itself, so it works for every later fall.
 */
#include "game/outdoor/game2MostDeathTtrigger.h"

#include "engine/content/TypeRegistry.h"
#include "game/adversaries/Catch.h"

namespace game {

void game2MostDeathTtrigger::Bind(engine::TypeBuilder<game2MostDeathTtrigger>& t) {
  t.Field("Player", &game2MostDeathTtrigger::Player)
      .FindsObject("FPSController", &game2MostDeathTtrigger::Player)
      .FindsObject("SpawnPoint", &game2MostDeathTtrigger::spawnPoint);
}

void game2MostDeathTtrigger::OnPlayerEnters() { MovePlayerTo(Player.Get(), spawnPoint.Get()); }

}  // namespace game
