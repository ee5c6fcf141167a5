/*
 * Checks the icons and the vignette frame that are drawn in code as square pictures of one byte
 * per pixel, 0 for clear and 255 for fully covered. The tests rasterize at 64 by 64 and judge the
 * bytes by their properties, such as covered share, clear corners, soft edges and direction, so a
 * shape may be redrawn without stored pictures to update. Icons and frames have separate name
 * tests and rasterizers, while Image::KnownSprite accepts the names of both. A refused call
 * returns false and leaves the output empty.
 */
#include "engine/ui/IconArt.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

using namespace engine;

namespace {
// The covered share of the picture, from 0 for empty to 1 for a full square. The pixels must not
// be empty, since the sum is divided by their number.
double Coverage(const std::vector<uint8_t>& pixels) {
  return std::accumulate(pixels.begin(), pixels.end(), 0.0) / (255.0 * double(pixels.size()));
}
}  // namespace

TEST(IconArt, EveryIconIsASolidShapeOfItsOwn) {
  const std::vector<std::string> needed = {"icon:drop",   "icon:crouch", "icon:stand",    "icon:shoot",
                                           "icon:skull",  "icon:ghost",  "icon:camera",   "icon:energy",
                                           "icon:settings", "icon:pause", "joystick:base", "joystick:knob"};
  for (const std::string& name : needed) EXPECT_TRUE(IsIconName(name)) << name;
  // Keyed by the whole picture, so two icons with identical pixels meet at the same key.
  std::map<std::vector<uint8_t>, std::string> seen;
  for (const std::string& name : IconNames()) {
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(RasterizeIcon(name, 64, pixels)) << name;
    ASSERT_EQ(pixels.size(), 64u * 64u);
    double c = Coverage(pixels);
    EXPECT_GT(c, 0.05) << name << " is almost empty";
    EXPECT_LT(c, 0.85) << name << " is almost a filled square";
    // Inside the square with a margin: nothing touches the corners.
    EXPECT_EQ(pixels[0], 0) << name;
    // The last pixel, 63 * 64 + 63 = 4095, is the corner opposite pixel 0.
    EXPECT_EQ(pixels[63 * 64 + 63], 0) << name;
    // Smooth edges: some pixels are partly covered.
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p > 20 && p < 235; })) << name;
    // When the picture is already there, emplace adds nothing and returns the earlier entry, whose
    // name goes into the message.
    auto [it, fresh] = seen.emplace(pixels, name);
    EXPECT_TRUE(fresh) << name << " looks the same as " << it->second;
  }
}

TEST(IconArt, UnknownNamesAndSizesAreRefused) {
  // Filled beforehand, so the empty check proves that a refusal clears old contents.
  std::vector<uint8_t> pixels{1, 2, 3};
  EXPECT_FALSE(RasterizeIcon("icon:unicorn", 64, pixels));
  EXPECT_TRUE(pixels.empty());
  EXPECT_FALSE(RasterizeIcon("icon:drop", 0, pixels));
  EXPECT_FALSE(RasterizeIcon("icon:drop", 100000, pixels));
  EXPECT_TRUE(Image::KnownSprite("rounded"));
  EXPECT_TRUE(Image::KnownSprite(""));
  EXPECT_TRUE(Image::KnownSprite("icon:skull"));
  EXPECT_FALSE(Image::KnownSprite("icon:unicorn"));
}

TEST(IconArt, ArrowsPointTheWayTheirNamesSay) {
  // The drop arrow's head is at the bottom; the stand icon's arrow points up.
  std::vector<uint8_t> drop, stand;
  ASSERT_TRUE(RasterizeIcon("icon:drop", 64, drop));
  ASSERT_TRUE(RasterizeIcon("icon:stand", 64, stand));
  // Adds up the bytes of a block, the end row and column left out. Rows count from the top, so
  // rows 32 to 35 lie below rows 10 to 13.
  auto rowCoverage = [](const std::vector<uint8_t>& p, int y0, int y1, int x0, int x1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += p[size_t(y) * 64 + size_t(x)];
    return sum;
  };
  // Wider at the arrow head than at the shaft.
  EXPECT_GT(rowCoverage(drop, 32, 36, 16, 48), rowCoverage(drop, 10, 14, 16, 48) * 1.5);
  // The stand arrow (right half) is wider near the top.
  EXPECT_GT(rowCoverage(stand, 18, 22, 40, 60), rowCoverage(stand, 44, 48, 40, 60) * 1.5);
}

TEST(IconArt, TheVignetteFrameIsClearInTheMiddleAndThickensSmoothlyToTheCorners) {
  ASSERT_TRUE(IsFrameName("frame:vignette"));
  EXPECT_FALSE(IsIconName("frame:vignette"));
  EXPECT_TRUE(Image::KnownSprite("frame:vignette"));
  std::vector<uint8_t> p;
  ASSERT_TRUE(RasterizeFrame("frame:vignette", 64, p));
  ASSERT_EQ(p.size(), 64u * 64u);
  auto at = [&](int x, int y) { return int(p[size_t(y) * 64 + size_t(x)]); };
  EXPECT_EQ(at(32, 32), 0);
  EXPECT_GT(at(0, 0), 240);
  EXPECT_GT(at(0, 32), at(16, 32));
  // Growing from the middle outwards, never by a jump.
  for (int x = 33; x < 64; ++x) {
    // Walks right from the middle along row 32. A step may stay level or rise by up to 16 of 255,
    // which allows a smooth ramp and rejects a visible edge.
    EXPECT_GE(at(x, 32), at(x - 1, 32));
    EXPECT_LE(at(x, 32) - at(x - 1, 32), 16) << x;
  }
  // p still holds the vignette here, so finding it empty afterwards shows that the refusal cleared
  // it.
  EXPECT_FALSE(RasterizeFrame("icon:drop", 64, p)) << "icons keep their square";
  EXPECT_TRUE(p.empty());
}
