#pragma once

namespace engine {

class ScriptLibrary;

// Script commands of the keyboard:
//   key NAME [SECONDS]  presses the key NAME ("Escape", "Space", "W", ...) as the window would
//                       pass it on, keeps it down for SECONDS of frames (default none: it goes
//                       down and up before the next frame, as a quick tap can), releases it
//                       and runs one frame
// and the expression function `cursorlocked` (the look keeps the mouse pointer in the window).
void RegisterInputCommands(ScriptLibrary& library);

}  // namespace engine
