#pragma once
// Text to pixels with SDL_ttf. The faces are found through fontconfig: Noto Sans CJK JP
// (Latin, Cyrillic, Turkish, Japanese in one face) and DejaVu Sans for anything it lacks.
// Lines break at "\n" and, with a wrap width, between words (and between Japanese
// characters, which have no spaces).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One rendered string: coverage (0..255) per pixel, row 0 at the top.
struct TextBitmap {
  int width = 0;
  int height = 0;
  int lineHeight = 0;  // pixels from one line to the next
  int lines = 0;
  std::vector<uint8_t> alpha;
};

struct TextStyle {
  int pixelSize = 32;      // the em size in pixels
  bool bold = false;
  int wrapWidth = 0;       // 0: break only at "\n"
  int align = 0;           // lines within the block: 0 left, 1 centre, 2 right
  float lineSpacing = 1.0f;
};

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Starts SDL_ttf and finds the faces. False (with `error`) when no usable face is found.
  bool Init(std::string& error);
  // The face files in use (for the log and tests).
  const std::string& PrimaryFile() const;
  const std::string& FallbackFile() const;

  // Renders `text`; an empty string gives a 0×0 bitmap. False only when no font is usable.
  bool Render(const std::string& text, const TextStyle& style, TextBitmap& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

// Splits UTF-8 text into code points (bad bytes become U+FFFD).
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace engine
