#pragma once
// The desktop game's run: a window with OpenGL drawing, SDL input and audio, frame after frame.
//
// Frames run with the real frame time; with --script or --screenshot they run at the fixed
// --dt instead (a recording's frames at their recorded time steps), so scripted runs and
// pictures come out the same every time. While a script plays, the player's own keys, mouse,
// touches and gamepad do not reach the game.
#include "app/Application.h"

#include <memory>
#include <optional>

namespace engine {
class Window;
}

namespace app {

struct DesktopSession;

class DesktopRun {
 public:
  DesktopRun(Application& application, const Options& options);
  ~DesktopRun();
  DesktopRun(const DesktopRun&) = delete;
  DesktopRun& operator=(const DesktopRun&) = delete;

  // Opens the window, the renderer and the sound, then starts the run. The exit status when it
  // cannot (1: no display or no drawing, 2: no scene), else nothing.
  std::optional<int> Open();
  // One frame: the window's events, the game's frame, the picture. False once the run is over
  // (the window was closed, the game quit, the script or --frames ended, Ctrl-C).
  bool Frame();
  // Ends the run: the recording, the cursor, the window's settings, the sound. The exit status.
  int Close();

  engine::Window& GetWindow();

 private:
  std::unique_ptr<DesktopSession> s;
  bool closed = false;
};

// The whole run, as the desktop executable makes it.
int RunDesktop(Application& application, const Options& options);

}  // namespace app
