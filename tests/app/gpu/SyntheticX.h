#pragma once
// Real X events for the desktop game, as a player's mouse and keyboard make them: a private X
// server (Xvfb) for one test, so nothing else on the machine takes the pointer or the focus,
// and input sent to it through the XTest extension. SDL reads these events from the server
// exactly as it reads a real mouse's and keyboard's.
#include <SDL2/SDL.h>

#include <string>

typedef struct _XDisplay Display;

namespace x_test {

class PrivateDisplay {
 public:
  // Starts Xvfb on a free display number with one screen of width × height.
  PrivateDisplay(int width, int height);
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool Ok() const { return problem.empty(); }
  const std::string& Problem() const { return problem; }
  const std::string& Name() const { return name; }  // ":N"

 private:
  int pid = -1;
  std::string name;
  std::string problem;
};

class SyntheticInput {
 public:
  explicit SyntheticInput(const std::string& display);
  ~SyntheticInput();
  SyntheticInput(const SyntheticInput&) = delete;
  SyntheticInput& operator=(const SyntheticInput&) = delete;

  bool Ok() const { return problem.empty(); }
  const std::string& Problem() const { return problem; }

  // The window the events are for: the keyboard focus goes to it.
  void Target(SDL_Window* window);
  // The pointer to (x, y) of the target window (window pixels, origin top left).
  void MoveTo(int x, int y);
  void Button(bool down);            // the left mouse button
  void Key(const char* keysym, bool down);  // "w", "Escape", ...
  // Closes the window as a window manager would: WM_DELETE_WINDOW.
  void CloseWindow();
  // Waits until the server has taken everything sent.
  void Sync();

 private:
  Display* display = nullptr;
  unsigned long window = 0;
  int originX = 0, originY = 0;  // the window's place on the screen
  std::string problem;
};

}  // namespace x_test
