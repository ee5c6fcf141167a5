#pragma once

namespace engine {

// `walk OBJECT [SECONDS]`: walks the player (the object tagged "Player") to the object with
// the joystick along a navmesh path. Called once by RegisterEngineScriptCommands.
void RegisterNavScriptCommands();

}  // namespace engine
