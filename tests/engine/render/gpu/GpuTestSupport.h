#pragma once
// Drawing tests share one hidden window (opening one per test is slow on a software GL).
// Without a display they skip, saying why.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/PngFile.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/sdl/Window.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace gpu_test {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Display {
  std::unique_ptr<engine::Window> window;
  std::unique_ptr<engine::gl::Renderer> renderer;
  std::string problem;
};

Display& SharedDisplay();

// The desktop executable in the build tree next to this test program (it may not be built).
std::filesystem::path DesktopExecutable();

class GpuTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Steps one frame of the world at the window's size, draws it and returns the picture as
  // written to a PNG by the screenshot path and read back.
  engine::gl::RgbImage Shoot(testing_support::TestWorld& w);
  // The pixel under a world point, as seen by the world's drawing camera.
  static const uint8_t* PixelAt(const engine::gl::RgbImage& image, engine::World& world, const engine::Vec3& point);
  // Pixels in a screen rectangle (origin bottom left) brighter than `level` on every channel.
  static int BrightPixels(const engine::gl::RgbImage& image, engine::Vec2 min, engine::Vec2 max, int level = 150);

  engine::gl::Renderer& Renderer() { return *SharedDisplay().renderer; }
  testing_support::TempDir temp;
  int shots = 0;
};

}  // namespace gpu_test
