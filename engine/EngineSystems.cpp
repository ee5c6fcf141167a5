#include "engine/EngineSystems.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/script/ScriptRunner.h"

namespace engine {

void InstallEngineSystems(World& world) {
  // Frame order matters: input opens the frame's events before the UI and the 3D pointer.
  world.AddSystem(std::make_unique<InputSystem>());
}

void RegisterEngineScriptCommands() { RegisterCoreScriptCommands(); }

}  // namespace engine
