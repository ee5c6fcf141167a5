#pragma once
// Rendered strings kept as textures, so a label is rasterised once and drawn every frame from
// the GPU. Keyed by text and style (not colour: text is white and tinted when drawn); entries
// not used for a few seconds are dropped, so a changing counter does not pile up textures.
#include "engine/render/gl/GlObjects.h"
#include "engine/render/sdl/Fonts.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

struct TextTexture {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  int lineHeight = 0;
  int lines = 0;
};

class TextCache {
 public:
  explicit TextCache(Fonts* fonts) : fonts(fonts) {}

  // The texture for `text` in `style`; null for an empty text or when no font is usable.
  const TextTexture* Get(std::string_view text, const TextStyle& style);
  // Call once per drawn frame.
  void EndFrame();
  size_t Size() const { return entries.size(); }

 private:
  struct Key {
    std::string text;
    int pixelSize, wrapWidth, align, spacing;
    bool bold;
  };
  struct KeyView {
    std::string_view text;
    int pixelSize, wrapWidth, align, spacing;
    bool bold;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(View(k)); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(const KeyView& a, const KeyView& b) const;
    bool operator()(const Key& a, const Key& b) const { return (*this)(View(a), View(b)); }
    bool operator()(const Key& a, const KeyView& b) const { return (*this)(View(a), b); }
    bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, View(b)); }
  };
  struct Entry {
    GlTexture owner;
    TextTexture info;
    long long lastUsed = 0;
  };
  static KeyView View(const Key& k) { return {k.text, k.pixelSize, k.wrapWidth, k.align, k.spacing, k.bold}; }

  Fonts* fonts;
  std::unordered_map<Key, Entry, Hash, Equal> entries;
  long long frame = 0;
  TextBitmap scratch;
};

}  // namespace engine::gl
