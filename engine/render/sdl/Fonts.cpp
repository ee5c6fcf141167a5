/*
 * Turns UTF-8 text into a coverage bitmap in two stages. Init looks up the font files through
 * fontconfig, and Render then decodes the text to code points, picks one face for all of it, lays
 * out lines as index ranges into those code points, and merges each rasterised line into one alpha
 * buffer. Init has to come first: a Render before it finds no file name, and the face it asked for
 * then counts as failed for good. Faces are opened on first use and shared between sizes, so a
 * TTF_Font pointer has the wanted size only until the next request for the same face.
 */
#include "engine/render/sdl/Fonts.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A font file and the face's index inside it, as one collection file can hold several faces. The
// file may be set while found is false: it is then a substitute of another family.
struct FaceFile {
  std::string file;
  int index = 0;
  bool found = false;
};

// The file of the best match for a family (and weight); found only when the family matched.
FaceFile FindFace(FcConfig* config, const char* family, bool bold) {
  FaceFile out;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Both substitutions must run before the match: the first applies the user's configuration
  // rules, the second fills in what the pattern still leaves open.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // fontconfig always answers with something; only the asked family counts as found.
      bool sameFamily = false;
      // A font can list several family names, for instance one per language, so each is compared.
      // The comparison is exact, including case.
      for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
        sameFamily = sameFamily || std::strcmp(reinterpret_cast<const char*>(matchedFamily), family) == 0;
      }
      // The string belongs to the match pattern, so it is copied before the pattern is destroyed.
      out.file = reinterpret_cast<const char*>(file);
      out.index = index;
      out.found = sameFamily;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return out;
}

// Characters that allow a line break on either side without a space. Korean syllables (from
// U+AC00) are outside these ranges, so Korean text breaks at its spaces.
bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Packs six bits into each continuation byte and the rest into the lead byte: U+3042 becomes E3 81
// 82.
void AppendUtf8(std::string& s, uint32_t c) {
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
}

std::string EncodeUtf8(const std::vector<uint32_t>& cps, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) AppendUtf8(s, cps[i]);
  return s;
}

}  // namespace

// A bad sequence costs one byte, not its announced length, so a valid character right after a
// broken lead byte survives. The cut-off pair E3 81 gives two U+FFFD, one for the lead and one for
// the stray continuation byte.
std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c >> 5) == 0x6) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text; this check comes before the loop reads
    // any of them.
    bool ok = i + size_t(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

struct Fonts::Impl {
  FaceFile primary[2];   // regular, bold
  FaceFile fallback[2];
  // One open face per file; sizes are switched on it (each open face costs megabytes with
  // the CJK fonts).
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;
    bool failed = false;
  };
  Open open[2][2];  // [fallback][bold]
  bool ttfStarted = false;

  // The faces must be closed while SDL_ttf is still running, so TTF_Quit comes last.
  ~Impl() {
    for (auto& row : open)
      for (Open& o : row)
        if (o.font) TTF_CloseFont(o.font);
    if (ttfStarted) TTF_Quit();
  }

  // Opens the face at the first request and afterwards only switches its size. A failure is
  // remembered, so a broken file is tried and logged once, not at each Render.
  TTF_Font* Get(int size, bool bold, bool useFallback) {
    Open& o = open[useFallback ? 1 : 0][bold ? 1 : 0];
    if (o.failed) return nullptr;
    if (!o.font) {
      const FaceFile& f = useFallback ? fallback[bold ? 1 : 0] : primary[bold ? 1 : 0];
      if (f.file.empty()) {
        o.failed = true;
        return nullptr;
      }
      o.font = TTF_OpenFontIndex(f.file.c_str(), size, f.index);
      if (!o.font) {
        o.failed = true;
        Log::Error("cannot open the font " + f.file + ": " + TTF_GetError());
        return nullptr;
      }
      TTF_SetFontHinting(o.font, TTF_HINTING_LIGHT);
      o.size = size;
    }
    // The size is noted only when the switch worked, so a refused one is tried again at the next
    // call.
    if (o.size != size && TTF_SetFontSize(o.font, size) == 0) o.size = size;
    return o.font;
  }
};

Fonts::Fonts() : impl(std::make_unique<Impl>()) {}
Fonts::~Fonts() = default;

const std::string& Fonts::PrimaryFile() const { return impl->primary[0].file; }
const std::string& Fonts::FallbackFile() const { return impl->fallback[0].file; }

bool Fonts::Init(std::string& error) {
  if (!impl->ttfStarted) {
    if (TTF_Init() != 0) {
      error = std::string("SDL_ttf: ") + TTF_GetError();
      return false;
    }
    impl->ttfStarted = true;
  }
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    error = "fontconfig could not load its configuration";
    return false;
  }
  for (int bold = 0; bold < 2; ++bold) {
    impl->primary[bold] = FindFace(config, "Noto Sans CJK JP", bold == 1);
    impl->fallback[bold] = FindFace(config, "DejaVu Sans", bold == 1);
    if (!impl->primary[bold].found) {
      // No Noto: DejaVu (no Japanese) is the face, whatever fontconfig offers the fallback.
      FaceFile any = impl->primary[bold];
      // With neither family found, both slots end up with the substitute fontconfig gave for the
      // first one, so some text can still be drawn.
      impl->primary[bold] = impl->fallback[bold].found ? impl->fallback[bold] : any;
      impl->fallback[bold] = any;
    }
  }
  FcConfigDestroy(config);
  if (!impl->primary[0].found) {
    Log::Warning("fonts: neither Noto Sans CJK nor DejaVu Sans found (install fonts-noto-cjk); using " +
                 impl->primary[0].file);
  }
  // A missing family only causes a warning; having no regular file at all is what makes Init fail.
  if (impl->primary[0].file.empty()) {
    error = "no font found through fontconfig";
    return false;
  }
  return true;
}

bool Fonts::Render(const std::string& text, const TextStyle& style, TextBitmap& out) {
  out = TextBitmap{};
  int size = std::clamp(style.pixelSize, 4, 512);
  TTF_Font* font = impl->Get(size, style.bold, false);
  if (!font) return false;
  std::vector<uint32_t> cps = DecodeUtf8(text);
  // A face that lacks a glyph of this text hands the whole text to the fallback face.
  for (uint32_t c : cps) {
    if (c == '\n' || c == '\r' || c == '\t') continue;
    // The first missing glyph settles the choice: if the fallback has it, the fallback is used,
    // otherwise the first face stays. Later characters are not checked.
    if (!TTF_GlyphIsProvided32(font, c)) {
      if (TTF_Font* other = impl->Get(size, style.bold, true); other && TTF_GlyphIsProvided32(other, c)) font = other;
      break;
    }
  }
  // Kept at 1 or more because the line limit below divides by it. A line skip of 40 with spacing
  // 1.5 gives 60.
  out.lineHeight = std::max(1, int(std::lround(float(TTF_FontLineSkip(font)) * std::max(style.lineSpacing, 0.1f))));
  // Measures the range as one string, since kerning makes it differ from the sum of its letters.
  auto width = [&](size_t from, size_t to) {
    int w = 0, h = 0;
    std::string s = EncodeUtf8(cps, from, to);
    if (!s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };

  // Lines as code point ranges.
  std::vector<std::pair<size_t, size_t>> lines;
  size_t start = 0;
  // Runs one step past the end so that the last line is closed without a "\n". The text "a\n"
  // gives the ranges {0,1} and {2,2}, the second an empty line.
  for (size_t i = 0; i <= cps.size(); ++i) {
    if (i < cps.size() && cps[i] != '\n') continue;
    // Drops the "\r" of a "\r\n" pair; the test against start keeps the look back inside this
    // line.
    size_t end = i > start && cps[i - 1] == '\r' ? i - 1 : i;
    if (style.wrapWidth <= 0) {
      lines.push_back({start, end});
    } else {
      // Greedy: extend the line to the last break that fits.
      size_t lineStart = start;
      while (true) {
        if (width(lineStart, end) <= style.wrapWidth) {
          lines.push_back({lineStart, end});
          break;
        }
        // bestBreak is where this line ends and bestNext where the following one starts. They
        // differ when the break is a space, which belongs to neither: breaking "ab cd" at index 2
        // ends the line at 2 and resumes at 3.
        size_t bestBreak = lineStart, bestNext = lineStart;
        for (size_t k = lineStart + 1; k <= end; ++k) {
          bool breakHere = k == end || cps[k] == ' ' || IsCjk(cps[k]) || IsCjk(cps[k - 1]);
          if (!breakHere) continue;
          if (width(lineStart, k) > style.wrapWidth) break;
          bestBreak = k;
          bestNext = k < end && cps[k] == ' ' ? k + 1 : k;
        }
        if (bestBreak == lineStart) {
          // One word wider than the line: cut it where it stops fitting (at least one letter).
          size_t k = lineStart + 1;
          while (k < end && width(lineStart, k + 1) <= style.wrapWidth) ++k;
          // At least one code point is taken, so the loop advances even when a single letter is
          // wider than the wrap width.
          bestBreak = bestNext = k;
        }
        lines.push_back({lineStart, bestBreak});
        lineStart = bestNext;
        while (lineStart < end && cps[lineStart] == ' ') ++lineStart;
        // Only spaces were left, so no empty line is added for them.
        if (lineStart >= end) break;
      }
    }
    start = i + 1;
  }
  // An empty text still reports its lineHeight.
  if (cps.empty()) return true;
  // A runaway text (a whole file in a label) is cut to what a texture can hold.
  constexpr int kMaxPixels = 8192;
  // The line taken off leaves room for ascentPad: at a line height of 40, 8192 / 40 - 1 allows 203
  // lines.
  size_t maxLines = size_t(std::max(1, kMaxPixels / out.lineHeight - 1));
  if (lines.size() > maxLines) lines.resize(maxLines);

  // Empty lines keep a null entry, so the index still gives each line's vertical place.
  std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
  int maxWidth = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string s = EncodeUtf8(cps, lines[i].first, lines[i].second);
    if (s.empty()) continue;
    rendered[i] = TTF_RenderUTF8_Blended(font, s.c_str(), white);
    if (rendered[i]) maxWidth = std::max(maxWidth, rendered[i]->w);
  }
  // Tight spacing makes glyphs taller than the line step; the extra rows keep the last line's
  // lower part. A font height of 50 with a step of 40 adds 10 rows.
  int ascentPad = std::max(0, TTF_FontHeight(font) - out.lineHeight);
  out.lines = int(lines.size());
  out.width = std::clamp(maxWidth, 1, kMaxPixels);
  out.height = out.lineHeight * out.lines + ascentPad;
  out.alpha.assign(size_t(out.width) * size_t(out.height), 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* surface = rendered[i];
    if (!surface) continue;
    // A known format puts alpha in the top byte of each pixel, where the copy below reads it.
    SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
      // Negative when a line is wider than the 8192 pixel limit and is centred or right-aligned;
      // the copy then skips the columns left of the bitmap.
      int x0 = style.align == 1 ? (out.width - argb->w) / 2 : style.align == 2 ? out.width - argb->w : 0;
      int y0 = int(i) * out.lineHeight;
      SDL_LockSurface(argb);
      for (int y = 0; y < argb->h && y0 + y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        uint8_t* dst = out.alpha.data() + size_t(y0 + y) * out.width;
        for (int x = 0; x < argb->w && x0 + x < out.width; ++x) {
          if (x0 + x < 0) continue;
          uint8_t a = uint8_t(row[x] >> 24);
          // Closely spaced lines overlap, and the larger value keeps a later line's empty pixels
          // from erasing the one above.
          dst[x0 + x] = std::max(dst[x0 + x], a);
        }
      }
      SDL_UnlockSurface(argb);
      if (argb != surface) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(surface);
  }
  return true;
}

}  // namespace engine
