/*
 * Hands one constant description of the dog to the shared ChInfoFigure code, for both the binding
 * and Describe().
 */
#include "game/menus/ChInfoDog.h"

namespace game {

namespace {
const ChInfoFigure::Kind kDog = {"CameraDogPA", {"isIdle", "isWalking", "isWalking2", "isAttacking", "isEat"}, "isWalking2", false};
}  // namespace

void ChInfoDog::Bind(engine::TypeBuilder<ChInfoDog>& t) {
  BindCommon(t, kDog);
}

const ChInfoFigure::Kind& ChInfoDog::Describe() const { return kDog; }

}  // namespace game
