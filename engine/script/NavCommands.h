#pragma once

namespace engine {

class ScriptLibrary;

// `walk OBJECT [SECONDS]`: walks the player (the object tagged "Player") to the object with
// the joystick along a navmesh path.
void RegisterNavCommands(ScriptLibrary& library);

}  // namespace engine
