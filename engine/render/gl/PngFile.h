#pragma once
// PNG files of RGB pictures (screenshots), through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // row 0 at the top, 3 bytes a pixel

  // The pixel at (x, y) counted from the top left.
  const uint8_t* At(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

// Writes `image`; an empty string on success, otherwise the reason. The file appears whole
// or not at all (written next to it, then renamed).
std::string WritePng(const std::string& file, const RgbImage& image);
// Reads an 8-bit PNG (grey, RGB or with alpha, which is dropped); false with `error`.
bool ReadPng(const std::string& file, RgbImage& out, std::string& error);

}  // namespace engine::gl
