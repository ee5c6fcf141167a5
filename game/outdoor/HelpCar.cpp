/*
 * Hands Text14 to HintVolume, which keeps a reference and reads it when shown.
 */
#include "game/outdoor/HelpCar.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

HelpCar::HelpCar() : HintVolume(VariblesGlobalText::Text14) {}

void HelpCar::Bind(engine::TypeBuilder<HelpCar>& t) { BindHintVolume(t); }

}  // namespace game
