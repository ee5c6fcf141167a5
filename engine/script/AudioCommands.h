#pragma once

namespace engine {

class ScriptLibrary;

// The expression function `playing OBJECT`: an audio source on the object or below it plays.
void RegisterAudioCommands(ScriptLibrary& library);

}  // namespace engine
