#include "engine/EngineSystems.h"

#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"

namespace engine {

void InstallEngineSystems(World&) {}

void RegisterEngineScriptCommands() { RegisterCoreScriptCommands(); }

}  // namespace engine
