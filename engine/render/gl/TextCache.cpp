/*
 * Turns strings into coverage textures on first request and serves them from a hash map
 * afterwards. Get stamps each entry with the current frame number, and EndFrame advances that
 * number and drops entries whose stamp is too old. A returned pointer stays valid while other
 * entries are added, but only until its entry is dropped.
 */
#include "engine/render/gl/TextCache.h"

#include <cmath>
#include <functional>

namespace engine::gl {

namespace {
constexpr long long kKeepFrames = 180;   // unused this long: dropped
constexpr size_t kMaxEntries = 1024;     // and never more than this many
}  // namespace

// Must mix in only fields that Equal compares, or equal keys could land in different buckets.
size_t TextCache::Hash::operator()(const KeyView& k) const {
  size_t h = std::hash<std::string_view>()(k.text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(size_t(k.pixelSize));
  mix(size_t(k.wrapWidth));
  mix(size_t(k.align));
  mix(size_t(k.spacing));
  mix(size_t(k.bold));
  return h;
}

bool TextCache::Equal::operator()(const KeyView& a, const KeyView& b) const {
  return a.pixelSize == b.pixelSize && a.wrapWidth == b.wrapWidth && a.align == b.align && a.spacing == b.spacing &&
         a.bold == b.bold && a.text == b.text;
}

const TextTexture* TextCache::Get(std::string_view text, const TextStyle& style) {
  if (text.empty() || !fonts) return nullptr;
  // Whole hundredths make the key exact: 1.2 becomes 120.
  int spacing = int(std::lround(style.lineSpacing * 100.0f));
  KeyView view{text, style.pixelSize, style.wrapWidth, style.align, spacing, style.bold};
  // Searching by view avoids building a string on a hit.
  if (auto it = entries.find(view); it != entries.end()) {
    it->second.lastUsed = frame;
    return it->second.info.texture ? &it->second.info : nullptr;
  }
  if (entries.size() >= kMaxEntries) EndFrame();
  Entry entry;
  entry.lastUsed = frame;
  if (fonts->Render(std::string(text), style, scratch) && scratch.width > 0 && scratch.height > 0) {
    entry.owner = MakeCoverageTexture(scratch.width, scratch.height, scratch.alpha.data(), false);
    entry.info = {entry.owner.Id(), scratch.width, scratch.height, scratch.lineHeight, scratch.lines};
  }
  // Failed renderings are stored too, with texture 0, so they are not retried every frame.
  auto [it, inserted] = entries.emplace(Key{std::string(text), style.pixelSize, style.wrapWidth, style.align, spacing, style.bold},
                                        std::move(entry));
  (void)inserted;
  return it->second.info.texture ? &it->second.info : nullptr;
}

void TextCache::EndFrame() {
  ++frame;
  if (frame % 30 != 0 && entries.size() < kMaxEntries) return;
  // When full, only entries stamped with the previous frame number (age 1) or newer stay.
  long long keep = entries.size() >= kMaxEntries ? 1 : kKeepFrames;
  for (auto it = entries.begin(); it != entries.end();) {
    if (frame - it->second.lastUsed > keep) it = entries.erase(it);
    else ++it;
  }
}

}  // namespace engine::gl
