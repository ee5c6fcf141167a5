/*
 * Opens an SDL window with an OpenGL context and translates between the sizes SDL reports and the
 * size the window really has. Open builds things up in a fixed order (video, attributes, window,
 * context, version check), and when it fails midway, what was already made stays in the members
 * for the destructor to release. Size and DrawableSize ask RealWindowSize first and fall back to
 * SDL's figures, and ToDrawable builds on both. The restored size is tracked only while the window
 * is in its normal state, so leaving full screen can bring it back.
 */
#include "engine/render/sdl/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/QuietStderr.h"
#include "engine/render/sdl/WindowSystem.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace engine {

// Releases in reverse order of creation; each test lets it follow an Open that stopped partway.
Window::~Window() {
  if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  if (window) SDL_DestroyWindow(window);
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const Options& o, std::string& error) {
  int started = 0;
  {
    // SDL tries each display system in turn; one that is not there (Wayland without
    // XDG_RUNTIME_DIR, say) prints its own complaint. The caller reports the outcome.
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    error = std::string("no display (SDL video: ") + SDL_GetError() + ")";
    return false;
  }
  // Set before the checks that can still fail, so the destructor shuts video down after them too.
  videoStarted = true;
  // Without a display SDL falls back to drawing off screen: fine for tests and benchmarks
  // (hidden windows) or when asked for by name, but a player would get an invisible game.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!o.hidden && driver && std::string(driver) == "offscreen" && !(asked && std::string(asked) == "offscreen")) {
    error = "no display (set DISPLAY, or SDL_VIDEODRIVER=offscreen to draw off screen)";
    return false;
  }
  // These must be set before the window is created, as SDL uses them to choose its pixel format
  // and then the context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The same lower limits as the minimum size set on the window below.
  restoredWidth = std::max(o.width, 320);
  restoredHeight = std::max(o.height, 240);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, restoredWidth,
                            restoredHeight, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  context = SDL_GL_CreateContext(window);
  if (!context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
  // epoxy gives the version as major × 10 + minor, so 3.3 is 33. It reads the current context,
  // which is why MakeCurrent comes first.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  Log::Info(std::string("display: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", SDL driver " + SDL_GetCurrentVideoDriver());
  // The swap interval applies to the current context, so this waits until there is one.
  SetVSync(o.vsync);
  if (o.fullscreen) SetFullscreen(true);
  return true;
}

void Window::SetFullscreen(bool on) {
  if (!window || on == fullscreen) return;
  if (on && !WindowManagerCanFullscreen(window)) {
    // SDL would report the screen's size while the window keeps its own: the game would draw
    // for a picture larger than the window.
    Log::Once(LogLevel::Warning, "fullscreen:no-window-manager",
              "full screen needs a window manager, and none runs here: the game stays in its window");
    return;
  }
  // Leaving clears the flag before SDL is asked, so it is false even if the call fails; entering
  // sets it only after success.
  if (!on) fullscreen = false;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen = on;
  // Returns to the last normal size, which NoteResize left alone during full screen.
  if (!on) SDL_SetWindowSize(window, restoredWidth, restoredHeight);
}

// Stores the wish, even without a window or when the driver refuses, so VSync() tells what was
// asked for, not what is in effect.
void Window::SetVSync(bool on) {
  vsync = on;
  if (!window) return;
  if (on) {
    if (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0) {
      Log::Once(LogLevel::Debug, "vsync", "vertical sync is not available on this display");
    }
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

bool Window::FullscreenInEffect() const {
  if (!window || !fullscreen) return false;
  int w = 0, h = 0;
  if (!RealWindowSize(window, w, h)) return true;  // nothing to check against: SDL's word
  SDL_Rect display;
  // A display index of -1 (an error) becomes the first display; if its bounds cannot be read
  // either, the flag is believed.
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) return true;
  return w >= display.w && h >= display.h;
}

void Window::Size(int& w, int& h) const {
  w = h = 0;
  if (!window) return;
  if (!RealWindowSize(window, w, h)) SDL_GetWindowSize(window, &w, &h);
}

void Window::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (window) {
    SDL_GL_GetDrawableSize(window, &w, &h);
    // SDL's sizes can be ones the window never took; keep its pixels-per-unit, on the real size.
    int claimedW = 0, claimedH = 0, realW = 0, realH = 0;
    SDL_GetWindowSize(window, &claimedW, &claimedH);
    if (RealWindowSize(window, realW, realH) && claimedW > 0 && claimedH > 0 &&
        (realW != claimedW || realH != claimedH)) {
      // Scales by real over claimed size: 3840 pixels for a claimed width of 1920 become 2560 when
      // the window is really 1280 wide. The product is taken in 64 bits so it cannot overflow an
      // int.
      w = int(int64_t(w) * realW / claimedW);
      h = int(int64_t(h) * realH / claimedH);
    }
  }
  // At least 1×1, even without a window, so callers can divide by the result.
  w = std::max(w, 1);
  h = std::max(h, 1);
}

void Window::RestoredSize(int& w, int& h) const {
  w = restoredWidth;
  h = restoredHeight;
}

// Full screen, maximised and minimised sizes are passed over, as they would replace the size to
// return to.
void Window::NoteResize() {
  if (!window || fullscreen) return;
  Uint32 flags = SDL_GetWindowFlags(window);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  SDL_GetWindowSize(window, &restoredWidth, &restoredHeight);
}

// Scales each axis, then flips y. With a window 720 high and 1440 pixels to draw into, y = 0 gives
// 1440 and y = 720 gives 0.
void Window::ToDrawable(float x, float y, float& outX, float& outY) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  Size(ww, wh);
  DrawableSize(dw, dh);
  float sx = float(dw) / float(std::max(ww, 1)), sy = float(dh) / float(std::max(wh, 1));
  outX = x * sx;
  outY = float(dh) - y * sy;
}

void Window::Swap() {
  if (window) SDL_GL_SwapWindow(window);
}

void Window::MakeCurrent() {
  if (window && context) SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

}  // namespace engine
