/*
 * An entry counts only while HumanPa::CameraPosition is not 0 and CameraWorks() agrees; it then
 * sets HumanPa::State2 to 1, whether or not the icon was already there.
 */
#include "game/outdoor/CameraZone.h"

#include "engine/core/World.h"
#include "game/adversaries/HumanPa.h"
#include "game/core/SceneLookup.h"

namespace game {

void CameraZone::OnPlayerEnters() {
  if (!HumanPa::CameraPosition || !CameraWorks()) return;
  engine::World& world = GetWorld();
  if (!world.Find(kIconName)) CreatePanel(world, icon, kIconName, canvas.Get());
  HumanPa::State2 = 1;
}

}  // namespace game
