// What a person notices of the world's surfaces besides the lights: the patterns drawn on
// them and the fog that swallows what is far. A cheaper way of drawing must keep both.
#include "tests/engine/render/gpu/GpuTestSupport.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace engine;
using gpu_test::GpuTest;
using testing_support::FixtureContent;
using testing_support::TestWorld;

namespace {

int Brightness(const uint8_t* p) { return p[0] + p[1] + p[2]; }

std::string Describe(const uint8_t* p) {
  return "rgb(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

}  // namespace

TEST_F(GpuTest, PatternsShowOnTheirSurfacesAndFogSwallowsWhatIsFar) {
  TestWorld w(FixtureContent("render"));
  ASSERT_TRUE(w->LoadSceneNow("surfaces"));
  gl::RgbImage image = Shoot(w);
  const float face = -0.05f;  // the panels' fronts
  // The darkest and brightest pixel up a column of a panel's face.
  auto BrightnessRange = [&](float x, float bottom, float top) {
    int low = 1000, high = 0;
    for (float y = bottom; y <= top; y += 0.01f) {
      int b = Brightness(PixelAt(image, w.World(), Vec3(x, y, face)));
      low = std::min(low, b);
      high = std::max(high, b);
    }
    return std::pair{low, high};
  };
  // Brick courses with pale mortar between them on the one, an even colour on the other.
  auto [brickLow, brickHigh] = BrightnessRange(-1.2f, 1.2f, 2.0f);
  auto [plainLow, plainHigh] = BrightnessRange(1.2f, 1.2f, 2.0f);
  EXPECT_GT(brickHigh - brickLow, 60) << "no mortar lines on the brick panel";
  EXPECT_LT(plainHigh - plainLow, 20) << "the plain panel is not even";
  // Glowing red near by; the same glow 45 m off is mostly the blue of the fog.
  const uint8_t* nearGlow = PixelAt(image, w.World(), Vec3(0, 0.6f, face));
  EXPECT_GT(nearGlow[0], 150) << Describe(nearGlow);
  EXPECT_LT(nearGlow[2], 40) << Describe(nearGlow);
  const uint8_t* farGlow = PixelAt(image, w.World(), Vec3(0, 4, 39.9f));
  EXPECT_GT(farGlow[2], 90) << Describe(farGlow);
  EXPECT_GT(farGlow[2], farGlow[0]) << Describe(farGlow);
  EXPECT_GT(farGlow[0], 10) << "the far glow is gone entirely: " << Describe(farGlow);
}
