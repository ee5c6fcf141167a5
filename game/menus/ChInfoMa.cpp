/*
 * Gives the shared figure code grandma's data: her camera object, animator flags, walking flag and
 * silent steps.
 */
#include "game/menus/ChInfoMa.h"

namespace game {

namespace {
const ChInfoFigure::Kind kMa = {"CameraGrandMA", {"die", "search", "idle", "attack", "walk"}, "walk", true};
}  // namespace

void ChInfoMa::Bind(engine::TypeBuilder<ChInfoMa>& t) {
  BindCommon(t, kMa);
}

const ChInfoFigure::Kind& ChInfoMa::Describe() const { return kMa; }

}  // namespace game
