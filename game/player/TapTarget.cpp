#include "game/player/TapTarget.h"

namespace game {

float TapTarget::DistanceToPlayer() const {
  engine::GameObject* player = Player.Get();
  if (!player) return engine::kInfinity;
  return engine::Distance(player->transform.Position(), GetTransform().Position());
}

void TapTarget::MarkPress() {
  clickTime = Clock();
  pressAccepted = true;
}

bool TapTarget::TakeAcceptedPress() {
  bool accepted = pressAccepted;
  pressAccepted = false;
  return accepted;
}

bool TapTarget::ReleaseInTime() const {
  // The clock is a float: a hair of tolerance keeps a release exactly 0.3 s later from failing
  // on rounding, far below a frame.
  return Clock() - clickTime <= kTapWindow + 1e-4f;
}

void TapTarget::OnMouseDown() {
  pressAccepted = false;
  if (WithinReach() && AcceptPress()) MarkPress();
}

void TapTarget::OnMouseUp() {
  if (TakeAcceptedPress() && ReleaseInTime() && WithinReach() && AcceptRelease()) OnTap();
}

}  // namespace game
