/*
 * Gives the drawing tests one hidden window and renderer, and the means to draw a world and
 * inspect its pixels. The display is opened on first use and shared by all tests in the process;
 * without a renderer the tests are skipped. Shoot steps the world, draws it and reads the picture
 * back through a PNG file, and the pixel helpers then work on that image.
 */
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <unistd.h>

namespace gpu_test {

using namespace engine;

Display& SharedDisplay() {
  static Display display = [] {
    Display d;
    d.window = std::make_unique<Window>();
    Window::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    if (!d.window->Open(o, error)) {
      d.problem = error;
      d.window.reset();
      return d;
    }
    d.renderer = std::make_unique<gl::Renderer>();
    if (!d.renderer->Init(error)) {
      d.problem = "the renderer cannot start: " + error;
      // The window stays open, so a null renderer, not a null window, is the sign that covers both
      // failures.
      d.renderer.reset();
    }
    return d;
  }();
  return display;
}

std::filesystem::path DesktopExecutable() {
  // readlink writes no terminator. The zeroed buffer and the byte held back keep the path a valid
  // C string.
  char self[4096] = {0};
  ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return {};
  // Going up twice leads from build/tests/name to build, and from there into app.
  return std::filesystem::path(self).parent_path().parent_path() / "app" / "panselhill";
}

void GpuTest::SetUp() {
  Display& d = SharedDisplay();
  if (!d.renderer) {
    // This returns from this function only, so a derived SetUp has to check IsSkipped() before
    // going on.
    GTEST_SKIP() << "drawing tests need a display (" << d.problem
                 << "); run them under Xvfb, e.g. `Xvfb :77 & DISPLAY=:77 ctest` (scripts/test starts one)";
  }
}

gl::RgbImage GpuTest::Shoot(testing_support::TestWorld& w) {
  int width = 0, height = 0;
  SharedDisplay().window->DrawableSize(width, height);
  w->screen.width = width;
  w->screen.height = height;
  // Stepping comes before drawing so that the picture shows input set just before the call.
  w->Step(1.0f / 60.0f);
  Renderer().Draw(w.World(), width, height);
  std::string file = (temp.Path() / ("shot" + std::to_string(shots++) + ".png")).string();
  Screenshot::SetAvailable(true);
  std::string error;
  EXPECT_TRUE(Screenshot::Request(file, error)) << error;
  gl::ServeScreenshotRequest(Renderer(), width, height);
  Screenshot::SetAvailable(false);
  EXPECT_EQ(Screenshot::Result(), "");
  gl::RgbImage image;
  EXPECT_TRUE(gl::ReadPng(file, image, error)) << error;
  EXPECT_EQ(image.width, width);
  EXPECT_EQ(image.height, height);
  SDL_PumpEvents();
  return image;
}

const uint8_t* GpuTest::PixelAt(const gl::RgbImage& image, World& world, const Vec3& point) {
  Camera* camera = Camera::Drawing();
  EXPECT_NE(camera, nullptr);
  (void)world;
  Vec3 s = camera->WorldToScreenPoint(point);
  int x = std::clamp(int(s.x), 0, image.width - 1);
  // Screen y counts upwards and image rows downwards, so with a height of 720, y = 0 is row 719. A
  // point off the screen gives the nearest edge pixel.
  int y = std::clamp(image.height - 1 - int(s.y), 0, image.height - 1);
  return image.At(x, y);
}

int GpuTest::BrightPixels(const gl::RgbImage& image, Vec2 min, Vec2 max, int level) {
  int count = 0;
  int x0 = std::max(0, int(min.x)), x1 = std::min(image.width, int(max.x));
  int y0 = std::max(0, int(min.y)), y1 = std::min(image.height, int(max.y));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = image.At(x, image.height - 1 - y);
      // All three channels must exceed the level, so a pure red pixel does not count as bright.
      if (p[0] > level && p[1] > level && p[2] > level) ++count;
    }
  }
  return count;
}

}  // namespace gpu_test
