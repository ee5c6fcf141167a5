#pragma once
#include "engine/content/FieldCodec.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

template <class T>
class TypeBuilder;

// Where text sits in its rectangle: vertical (Upper, Middle, Lower) × horizontal (Left,
// Center, Right). Written in content as "UpperLeft" ... "LowerRight".
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
const char* TextAnchorName(TextAnchor a);
bool TextAnchorFromName(const std::string& name, TextAnchor& out);
// 0 left, 1 centre, 2 right; 0 upper, 1 middle, 2 lower.
inline int HorizontalPart(TextAnchor a) { return int(a) % 3; }
inline int VerticalPart(TextAnchor a) { return int(a) / 3; }

// A label in the interface. Any of the game's languages renders (Latin, Cyrillic, Turkish,
// Japanese); "\n" in the text breaks the line.
//
// JSON fields:
//   "text"           the string (UTF-8)
//   "fontSize"       reference pixels per line (default 36), scaled with the canvas
//   "color"          (default white)
//   "alignment"      "UpperLeft" ... "MiddleCenter" (default) ... "LowerRight"
//   "wrap"           break long lines at the rectangle's width (default true); without it a
//                    line runs past the rectangle
//   "bold"           (default false)
//   "lineSpacing"    factor on the font's line height (default 1)
//   "raycastTarget"  takes presses (default false, so labels never block what is under them)
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1.0f;

  static void Bind(TypeBuilder<Text>& t);
};

template <>
struct FieldCodec<TextAnchor> : PlainCodec<FieldCodec<TextAnchor>, TextAnchor> {
  static const char* Name() { return "text alignment"; }
  static bool ReadPlain(const nlohmann::json& j, TextAnchor& v, std::string& err);
  static nlohmann::json Write(TextAnchor v) { return TextAnchorName(v); }
};

}  // namespace engine
