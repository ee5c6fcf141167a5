/*
 * Hands Text22 to HintVolume, whose shared code shows it once and removes the volume.
 */
#include "game/outdoor/HelpDiraPol.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

HelpDiraPol::HelpDiraPol() : HintVolume(VariblesGlobalText::Text22) {}

void HelpDiraPol::Bind(engine::TypeBuilder<HelpDiraPol>& t) { BindHintVolume(t); }

}  // namespace game
