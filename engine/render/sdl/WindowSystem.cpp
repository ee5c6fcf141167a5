/*
 * Asks the X server about a window's size and about a running window manager. Both public
 * functions first get the display and window handle through SDL. When that fails, the size query
 * returns false and the full-screen query returns true.
 */
#include "engine/render/sdl/WindowSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Handles(SDL_Window* window, Display*& display, ::Window& handle) {
  if (!window) return false;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  handle = info.info.x11.window;
  return display != nullptr;
}

// The window a running window manager names on the root window (the EWMH check), or none.
bool SupportingWindowManager(Display* display) {
  // True means the atom is not created by asking; None shows that no client has used the name yet.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                  &format, &count, &after, &data);
  bool found = status == Success && type == XA_WINDOW && format == 32 && count == 1 && data;
  // Xlib allocated the data, so it is freed even when the checks above reject it.
  if (data) XFree(data);
  return found;
}
#endif

}  // namespace

bool RealWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window handle = 0;
  if (!X11Handles(window, display, handle)) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, handle, &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  // For a zero size the result is false, but width and height are already overwritten.
  return width > 0 && height > 0;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

bool WindowManagerCanFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window handle = 0;
  if (!X11Handles(window, display, handle)) return true;
  return SupportingWindowManager(display);
#else
  (void)window;
  return true;
#endif
}

}  // namespace engine
