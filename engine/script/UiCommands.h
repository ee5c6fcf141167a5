#pragma once

namespace engine {

class ScriptLibrary;

// Script commands of the interface and the display:
//   ui NAME        clicks the control NAME through the event system (press one frame,
//                  release the next) at its rectangle's centre
//   drag DX DY     presses (on "TouchField" when there is one, else the screen centre), moves
//                  DX, DY pixels over six frames and releases
//   screenshot FILE  writes a PNG of the window after the next frame (desktop only)
// and the expression functions `selected` (name of the control last pressed, "" for none)
// and `overui` (the mouse is over an interface element).
void RegisterUiCommands(ScriptLibrary& library);

}  // namespace engine
