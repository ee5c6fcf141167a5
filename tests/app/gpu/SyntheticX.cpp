/*
 * Runs an Xvfb child process for a test and feeds pointer, key and close events to it over an X
 * connection. The server's constructor blocks until the display number arrives through a pipe.
 * Failures are kept as text in problem, so callers check Ok() first. Target must come before
 * MoveTo and CloseWindow, which use the window and origin it stores. Destroy the input object
 * before the server, since Xlib by default ends the process when its connection breaks.
 */
#include "tests/app/gpu/SyntheticX.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace x_test {

PrivateDisplay::PrivateDisplay(int width, int height) {
  int fds[2];
  if (::pipe(fds) != 0) {
    problem = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  // Xvfb picks a free display number and writes it to the pipe once it takes connections.
  std::string fd = std::to_string(fds[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  // argv borrows each string's buffer, so args must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  // posix_spawnp returns the error number itself, so the message below is made from spawned, not
  // errno.
  int spawned = posix_spawnp(&child, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    problem = std::string("cannot start Xvfb: ") + std::strerror(spawned);
    return;
  }
  pid = child;
  // Reading ends at the newline, or at end of file if the server exits early. That end of file can
  // come only because this process has closed its own write end.
  std::string number;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (number.empty()) {
    problem = "Xvfb said no display number";
    return;
  }
  name = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
  // pid stays -1 unless the spawn worked, and kill with -1 would signal every process this user
  // may signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

SyntheticInput::SyntheticInput(const std::string& name) {
  display = XOpenDisplay(name.c_str());
  if (!display) {
    problem = "cannot open the display " + name;
    return;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) problem = "the X server has no XTest extension";
}

SyntheticInput::~SyntheticInput() {
  if (display) XCloseDisplay(display);
}

void SyntheticInput::Target(SDL_Window* sdlWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
    problem = "the game's window is not an X11 window";
    return;
  }
  window = info.info.x11.window;
  Window child = 0;
  // Taken once, so a window that moves later needs Target again. With the origin at (100, 50),
  // MoveTo(20, 30) sends (120, 80).
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &originX, &originY, &child);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  Sync();
}

void SyntheticInput::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), originX + x, originY + y, CurrentTime);
  XFlush(display);
}

void SyntheticInput::Button(bool down) {
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XFlush(display);
}

void SyntheticInput::Key(const char* keysym, bool down) {
  KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
  if (code == 0) return;
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
  XFlush(display);
}

void SyntheticInput::CloseWindow() {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the data as longs, hence data.l.
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  Sync();
}

void SyntheticInput::Sync() { XSync(display, False); }

}  // namespace x_test
