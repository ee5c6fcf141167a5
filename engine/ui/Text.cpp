/*
 * Binds a label's fields for content files and converts text alignments to and from their names,
 * by position in one table.
 */
#include "engine/ui/Text.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

namespace {
// In the order of TextAnchor: the enum value is the index, so both must change together, as must
// the count of 9 in TextAnchorFromName.
constexpr const char* kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};
}

const char* TextAnchorName(TextAnchor a) { return kAnchorNames[int(a)]; }

bool TextAnchorFromName(const std::string& name, TextAnchor& out) {
  for (int i = 0; i < 9; ++i) {
    if (name == kAnchorNames[i]) {
      out = TextAnchor(i);
      return true;
    }
  }
  return false;
}

bool FieldCodec<TextAnchor>::ReadPlain(const nlohmann::json& j, TextAnchor& v, std::string& err) {
  // The string check comes first because get<std::string> throws on other types; v keeps its value
  // on failure.
  if (!j.is_string() || !TextAnchorFromName(j.get<std::string>(), v)) {
    return err = "expected one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
                 "MiddleRight, LowerLeft, LowerCenter, LowerRight",
           false;
  }
  return true;
}

void Text::Bind(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", static_cast<Color Text::*>(&Text::color))
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("bold", &Text::bold)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("raycastTarget", static_cast<bool Text::*>(&Text::raycastTarget));
}

}  // namespace engine
