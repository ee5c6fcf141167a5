/*
 * Gives the shared figure code grandpa's data: his camera object, animator flags, walking flag and
 * silent steps.
 */
#include "game/menus/ChInfoPa.h"

namespace game {

namespace {
const ChInfoFigure::Kind kPa = {"CameraGrandPA", {"die", "search", "idle", "attack", "walk"}, "walk", true};
}  // namespace

void ChInfoPa::Bind(engine::TypeBuilder<ChInfoPa>& t) {
  BindCommon(t, kPa);
}

const ChInfoFigure::Kind& ChInfoPa::Describe() const { return kPa; }

}  // namespace game
