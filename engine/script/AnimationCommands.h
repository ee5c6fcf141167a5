#pragma once

namespace engine {

class ScriptLibrary;

// The expression function `animstate OBJECT`: the state the object's animator (or the first
// one below it) shows.
void RegisterAnimationCommands(ScriptLibrary& library);

}  // namespace engine
