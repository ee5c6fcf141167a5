/*
 * Hands Text28 to HintVolume by reference, so a text changed before the player enters is used.
 */
#include "game/outdoor/HelpSafeZona.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

HelpSafeZona::HelpSafeZona() : HintVolume(VariblesGlobalText::Text28) {}

void HelpSafeZona::Bind(engine::TypeBuilder<HelpSafeZona>& t) { BindHintVolume(t); }

}  // namespace game
