#pragma once
// The one way commands and expression functions join the script language. Each part of the
// engine has its set in engine/script/<Part>Commands.cpp, registered through a ScriptLibrary by
// RegisterEngineScriptCommands; the parts themselves know nothing of scripts.
#include "engine/script/Expression.h"
#include "engine/script/ScriptRunner.h"

#include <string>
#include <utility>

namespace engine {

class ScriptLibrary {
 public:
  // A command: the first word of a script line.
  ScriptLibrary& Command(const std::string& name, ScriptCommand command) {
    ScriptRunner::RegisterCommand(name, std::move(command));
    return *this;
  }
  // A function usable in expressions ("distance A B").
  ScriptLibrary& Function(const std::string& name, ScriptFunction function) {
    RegisterScriptFunction(name, std::move(function));
    return *this;
  }
};

// Every part's commands and functions; the application calls it once (more calls do nothing).
void RegisterEngineScriptCommands();

}  // namespace engine
