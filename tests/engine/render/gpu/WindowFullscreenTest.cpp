// Full screen on the desktop: the game draws for the size the window really has, and reports
// full screen only when it took effect. Under a bare X server (no window manager, as in CI)
// the request is refused and the window keeps its size; with a window manager it covers the
// display. Either way the drawing size is the window's own, as the X server reports it.
#include "engine/render/sdl/Window.h"
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

using gpu_test::GpuTest;

namespace {

// The window's size as the X server has it, or false when it is not an X11 window.
bool XSize(SDL_Window* window, int& w, int& h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
  w = a.width;
  h = a.height;
  return true;
}

void PumpFor(Uint32 milliseconds) {
  Uint32 until = SDL_GetTicks() + milliseconds;
  while (SDL_GetTicks() < until) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_Delay(10);
  }
}

class WindowFullscreenTest : public GpuTest {
 protected:
  // The drawing tests' shared window gets its GL context back.
  void TearDown() override { gpu_test::SharedDisplay().window->MakeCurrent(); }
};

TEST_F(WindowFullscreenTest, FullScreenDrawsForTheSizeTheWindowReallyHas) {
  engine::Window window;
  engine::Window::Options o;
  o.width = 500;
  o.height = 300;
  o.vsync = false;
  std::string error;
  ASSERT_TRUE(window.Open(o, error)) << error;
  PumpFor(200);
  int xw = 0, xh = 0;
  if (!XSize(window.Handle(), xw, xh)) GTEST_SKIP() << "not an X11 display";

  window.SetFullscreen(true);
  PumpFor(500);
  ASSERT_TRUE(XSize(window.Handle(), xw, xh));
  int dw = 0, dh = 0, ww = 0, wh = 0;
  window.DrawableSize(dw, dh);
  window.Size(ww, wh);
  EXPECT_EQ(ww, xw);
  EXPECT_EQ(wh, xh);
  EXPECT_EQ(dw, xw) << "X11 has one pixel per window unit";
  EXPECT_EQ(dh, xh);
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  bool covers = xw >= display.w && xh >= display.h;
  EXPECT_EQ(window.FullscreenInEffect(), covers);
  if (!covers) {
    // Refused (no window manager): nothing claims otherwise, and the window kept its size.
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_EQ(xw, 500);
    EXPECT_EQ(xh, 300);
  }
  window.SetFullscreen(false);
  PumpFor(300);
  ASSERT_TRUE(XSize(window.Handle(), xw, xh));
  window.DrawableSize(dw, dh);
  EXPECT_EQ(dw, xw);
  EXPECT_EQ(dh, xh);
  EXPECT_FALSE(window.FullscreenInEffect());
}

}  // namespace
