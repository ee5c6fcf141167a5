/*
 * Switches the player between two postures by changing the capsule height, the height of the
 * FPSimpulse object and which of the two icons is active. The member PositionUP guards each
 * switch, and its value is mirrored in VariblesGlobal::PositionUP. Start publishes the scene's
 * value there before any press.
 */
#include "game/player/IcoDown.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "game/core/VariblesGlobal.h"

namespace game {

namespace {

void SetActive(engine::GameObject* obj, bool active) {
  if (obj) obj->SetActive(active);
}

void Lift(engine::GameObject* obj, float metres) {
  if (obj) obj->transform.SetPosition(obj->transform.Position() + engine::Vec3(0, metres, 0));
}

}  // namespace

void IcoDown::Bind(engine::TypeBuilder<IcoDown>& t) {
  t.Field("PositionUP", &IcoDown::PositionUP)
      .Method("HumanDown", &IcoDown::HumanDown)
      .Method("HumanUp", &IcoDown::HumanUp)
      .FindsObject("FPSController", &IcoDown::Player)
      .FindsObject("FPSimpulse", &IcoDown::FPSimpulse)
      .FindsObject("IcoUp", &IcoDown::icoUp)
      .FindsObject("IcoDown", &IcoDown::icoDown);
}

void IcoDown::Start() {
  VariblesGlobal::PositionUP = PositionUP;
  SetActive(icoUp.Get(), false);
}

void IcoDown::HumanDown() {
  // The lift is relative, so it may run only once per crouch: 0.7 m up here is undone by 0.7 m
  // down in HumanUp, and a second run would leave the object 0.7 m too high.
  if (PositionUP) {
    SetActive(icoUp.Get(), true);
    SetActive(icoDown.Get(), false);
    PositionUP = false;
    engine::CharacterController* controller =
        Player ? Player->GetComponent<engine::CharacterController>() : nullptr;
    if (controller) controller->height = kCrouchHeight;
    Lift(FPSimpulse.Get(), kDropPointLift);
  }
  // Written even when the posture did not change, so the shared flag agrees with the member after
  // a repeated press.
  VariblesGlobal::PositionUP = false;
}

void IcoDown::HumanUp() {
  if (!PositionUP) {
    SetActive(icoUp.Get(), false);
    SetActive(icoDown.Get(), true);
    PositionUP = true;
    Lift(FPSimpulse.Get(), -kDropPointLift);
    engine::CharacterController* controller =
        Player ? Player->GetComponent<engine::CharacterController>() : nullptr;
    if (controller) controller->height = kStandHeight;
    // The grown capsule would start inside the floor: lift the player with the controller off,
    // so the move is a plain teleport.
    if (controller) controller->SetEnabled(false);
    Lift(Player.Get(), kStandUpLift);
    if (controller) controller->SetEnabled(true);
  }
  VariblesGlobal::PositionUP = true;
}

}  // namespace game
