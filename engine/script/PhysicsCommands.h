#pragma once
#include "engine/math/Math.h"

#include <string>

namespace engine {

class Camera;
class GameObject;
class ScriptLibrary;

// A screen point where a press through `camera` reaches one of the target's colliders (or its
// children's) first and no interface control covers it: where `tap` presses. False with the
// reason (no collider, off screen, hidden behind another object or a control).
bool PressPoint(const Camera& camera, const GameObject& target, Vec2& point, std::string& reason);

// teleport, look, tap, press, release, joystick; the expression functions position,
// distance and grounded.
void RegisterPhysicsCommands(ScriptLibrary& library);

}  // namespace engine
