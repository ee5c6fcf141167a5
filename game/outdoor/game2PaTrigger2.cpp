/*
 * Turns the player's entry into HumanPa::State2 = 1, but only while HumanPa::CameraPosition is
 * set.
 */
#include "game/outdoor/game2PaTrigger2.h"

#include "engine/content/TypeRegistry.h"
#include "game/adversaries/HumanPa.h"

namespace game {

void game2PaTrigger2::Bind(engine::TypeBuilder<game2PaTrigger2>&) {}

void game2PaTrigger2::OnPlayerEnters() {
  if (HumanPa::CameraPosition) HumanPa::State2 = 1;
}

}  // namespace game
