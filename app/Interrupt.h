#pragma once
// Ctrl-C (SIGINT) and SIGTERM end the run the way closing the window does: after the frame
// that is running, with the recording and the settings written. A second one ends the process
// at once.
namespace app {

void CatchInterrupts();
bool Interrupted();

}  // namespace app
