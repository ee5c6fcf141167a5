#pragma once

namespace engine {

// teleport, look, tap, press, release, joystick; the expression functions position,
// distance and grounded. Called once by RegisterEngineScriptCommands.
void RegisterPhysicsScriptCommands();

}  // namespace engine
