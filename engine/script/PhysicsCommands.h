#pragma once

namespace engine {

class ScriptLibrary;

// teleport, look, tap, press, release, joystick; the expression functions position,
// distance and grounded.
void RegisterPhysicsCommands(ScriptLibrary& library);

}  // namespace engine
