/*
 * Registers the core and engine script commands by passing one local ScriptLibrary through each
 * registration function in turn.
 */
#include "engine/script/AnimationCommands.h"
#include "engine/script/AudioCommands.h"
#include "engine/script/InputCommands.h"
#include "engine/script/NavCommands.h"
#include "engine/script/PhysicsCommands.h"
#include "engine/script/ReplayCommands.h"
#include "engine/script/ScriptLibrary.h"
#include "engine/script/UiCommands.h"

namespace engine {

void RegisterEngineScriptCommands() {
  static bool done = false;
  if (done) return;
  // Set before the registrations run, so a second call returns at once and registers nothing
  // twice.
  done = true;
  ScriptLibrary library;
  RegisterCoreCommands(library);
  RegisterReplayCommands(library);
  RegisterUiCommands(library);
  RegisterInputCommands(library);
  RegisterAudioCommands(library);
  RegisterAnimationCommands(library);
  RegisterNavCommands(library);
  RegisterPhysicsCommands(library);
}

}  // namespace engine
