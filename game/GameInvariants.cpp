#include "game/GameInvariants.h"

#include "engine/script/Monkey.h"
#include "game/core/VariblesGlobal.h"
#include "game/player/MeHuman.h"

#include <string>

namespace game {

void RegisterGameInvariants() {
  // Whatever the player does, his hand holds nothing or one of the known items.
  engine::Monkey::AddInvariant("the held item is a known name or empty", [](engine::World&) -> std::string {
    const std::string& held = VariblesGlobal::SelectObject;
    if (held.empty() || FindHeldItem(held)) return "";
    return "VariblesGlobal.SelectObject is \"" + held + "\"";
  });
}

}  // namespace game
