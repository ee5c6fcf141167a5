/*
 * Clears the shared selection and leaves a drop request in VariblesGlobal::ActionDropDown, then
 * plays the put-down sound; the item itself is not moved here.
 */
#include "game/player/IcoDropDown.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void IcoDropDown::Bind(engine::TypeBuilder<IcoDropDown>& t) {
  t.Method("ClickIco", &IcoDropDown::ClickIco).UsesResource(kPutDownSound, &IcoDropDown::putDownSound);
}

void IcoDropDown::ClickIco() {
  VariblesGlobal::SelectObject = "";
  VariblesGlobal::ActionDropDown = DropAction::Drop;
  PlaySound(GetWorld(), putDownSound);
}

}  // namespace game
