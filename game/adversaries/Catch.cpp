/*
 * Carries out the physical side of a catch through stateless helpers that the adversaries call in
 * turn: halt, knock the camera away, restore it, show the count, move the player. Missing objects
 * are tolerated throughout.
 */
#include "game/adversaries/Catch.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobal.h"

#include <string>

namespace game {

void HaltAt(engine::Transform& self, engine::NavMeshAgent* agent, const engine::Vec3& p) {
  if (agent) {
    agent->isStopped = true;
    agent->ResetPath();
    // The destination becomes `p` itself, so no earlier target pulls it on.
    agent->Warp(p);
    agent->SetDestination(p);
  }
  self.SetPosition(p);
}

void KnockCameraAway(engine::GameObject* camera, float rollDegrees, float force) {
  if (!camera) return;
  engine::Transform& t = camera->transform;
  engine::Vec3 euler = t.EulerAngles();
  // Roll before pushing: Right() below is read from the tilted camera, so -45 degrees on a level
  // one sends the push half sideways, half down.
  t.SetEulerAngles(engine::Vec3(euler.x, euler.y, euler.z + rollDegrees));
  if (auto* body = camera->GetComponent<engine::Rigidbody>()) {
    // A kinematic body ignores forces, so this comes before AddForce.
    body->isKinematic = false;
    body->AddForce(t.Right() * force, engine::ForceMode::Force);
  }
}

void RestoreCatchCamera(engine::GameObject* camera, const engine::Vec3& localPosition,
                        const engine::Vec3& localEulerAngles) {
  if (!camera) return;
  // Kinematic first, so physics cannot move the camera off the restored pose.
  if (auto* body = camera->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
  camera->transform.SetLocalEulerAngles(localEulerAngles);
  camera->transform.SetLocalPosition(localPosition);
}

void ShowDeathCount(engine::Text* label) {
  if (label) label->text = std::to_string(VariblesGlobal::Death);
}

void MovePlayerTo(engine::GameObject* player, const engine::GameObject* spot) {
  if (!player || !spot) return;
  auto* controller = player->GetComponent<engine::CharacterController>();
  if (controller) controller->SetEnabled(false);
  player->transform.SetPosition(spot->transform.Position());
  if (controller) controller->SetEnabled(true);
}

}  // namespace game
