/*
 * Hands Text13 to HintVolume; the binding adds just the info box channel it needs.
 */
#include "game/outdoor/HelpShkaff.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

HelpShkaff::HelpShkaff() : HintVolume(VariblesGlobalText::Text13) {}

void HelpShkaff::Bind(engine::TypeBuilder<HelpShkaff>& t) { BindHintVolume(t); }

}  // namespace game
