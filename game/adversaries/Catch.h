#pragma once
// What every adversary's catch does to the world, shared by grandma, grandpa and the dog: the
// halt in place, the catch camera knocked off the player's shoulders and set back, the death
// count on the skull and the player waking at "SpawnPoint".
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Halts the agent and puts it, and its object, at `p`: it stands there until its next
// destination.
void HaltAt(engine::Transform& self, engine::NavMeshAgent* agent, const engine::Vec3& p);

// The blow: the catch camera rolls by `rollDegrees` about its z axis, its body turns dynamic
// and gets `force` along the camera's right for one physics step.
void KnockCameraAway(engine::GameObject* camera, float rollDegrees, float force);
// The camera's body kinematic again, back at its local pose from the start.
void RestoreCatchCamera(engine::GameObject* camera, const engine::Vec3& localPosition,
                        const engine::Vec3& localEulerAngles);

// The skull label ("IcoSkullText") shows VariblesGlobal.Death.
void ShowDeathCount(engine::Text* label);
// The player to `spot` ("SpawnPoint"), his controller off for the move so it is a teleport,
// not a walk through walls.
void MovePlayerTo(engine::GameObject* player, const engine::GameObject* spot);

}  // namespace game
