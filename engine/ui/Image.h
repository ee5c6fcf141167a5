#pragma once
#include "engine/content/FieldCodec.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

// The name of a procedurally drawn sprite; content files may only use known names.
struct SpriteName {
  std::string name;
  SpriteName() = default;
  SpriteName(std::string n) : name(std::move(n)) {}
  SpriteName(const char* n) : name(n) {}
  bool operator==(const SpriteName&) const = default;
};

// A filled rectangle, a rounded panel, a circle or a procedurally drawn icon, in `color`.
//
// JSON fields:
//   "color"          [r, g, b, a] or "#rrggbbaa" (default white)
//   "sprite"         "" plain rectangle; "rounded" panel with `cornerRadius`; "circle" (a pill
//                    shape in a rectangle that is not square);
//                    an icon name such as "icon:drop" (Image::KnownSprites() lists them all);
//                    icons are white shapes tinted by `color`, fitted into the rectangle
//                    keeping their square shape; a frame such as "frame:vignette" is
//                    stretched over the whole rectangle instead
//   "cornerRadius"   reference pixels, for "rounded" (default 18)
//   "raycastTarget"  takes presses (default true)
class Image : public Graphic {
 public:
  SpriteName sprite;
  float cornerRadius = 18.0f;

  static void Bind(TypeBuilder<Image>& t);
  // Every sprite name an Image accepts.
  static const std::vector<std::string>& KnownSprites();
  static bool KnownSprite(const std::string& name);
};

template <>
struct FieldCodec<SpriteName> : PlainCodec<FieldCodec<SpriteName>, SpriteName> {
  static const char* Name() { return "sprite name"; }
  static bool ReadPlain(const nlohmann::json& j, SpriteName& v, std::string& err);
  static nlohmann::json Write(const SpriteName& v) { return v.name; }
};

}  // namespace engine
