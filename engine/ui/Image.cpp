/*
 * Binds an image's content fields and checks sprite names while they are read. KnownSprites
 * gathers the built-in names and those of IconArt once, and the codec accepts only names from that
 * list.
 */
#include "engine/ui/Image.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/IconArt.h"

#include <algorithm>

namespace engine {

void Image::Bind(TypeBuilder<Image>& t) {
  // color and raycastTarget are inherited, so the casts turn them into pointers to members of
  // Image.
  t.Field("color", static_cast<Color Image::*>(&Image::color))
      .Field("sprite", &Image::sprite)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("raycastTarget", static_cast<bool Image::*>(&Image::raycastTarget));
}

const std::vector<std::string>& Image::KnownSprites() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"", "rounded", "circle"};
    for (const std::string& icon : IconNames()) n.push_back(icon);
    for (const std::string& frame : FrameNames()) n.push_back(frame);
    return n;
  }();
  return names;
}

bool Image::KnownSprite(const std::string& name) {
  const auto& k = KnownSprites();
  return std::find(k.begin(), k.end(), name) != k.end();
}

bool FieldCodec<SpriteName>::ReadPlain(const nlohmann::json& j, SpriteName& v, std::string& err) {
  if (!j.is_string()) return err = "expected a sprite name", false;
  std::string name = j.get<std::string>();
  if (!Image::KnownSprite(name)) {
    // The empty name is written here as a pair of quotes, so the loop skips it. On failure `v`
    // keeps its old value.
    err = "unknown sprite \"" + name + "\"; known: \"\"";
    for (const std::string& k : Image::KnownSprites()) {
      if (!k.empty()) err += ", \"" + k + "\"";
    }
    return false;
  }
  v.name = std::move(name);
  return true;
}

}  // namespace engine
