#pragma once
// The menus' own labels beyond the 63 slots of the text table ("ACHIEVEMENTS", "RESUME",
// "Volume", ...), by name, in the same six languages and with the same rule: every label in
// English first, then the chosen language's labels over them. The table is filled together
// with the text table (VariblesGlobalText::Fill), so both always speak the same language.
//
// The labels are data: content/text/menu/<Language>.json, a flat object of names to texts.
#include <string>
#include <string_view>

namespace engine {
class Content;
}

namespace game {

class MenuTexts {
 public:
  MenuTexts() = delete;

  // Refills every label: English, then those of `language` (one of the five translated
  // languages of VariblesGlobalText, or "English"). A missing or broken file is a logged
  // content error; the labels it would have given stay English.
  static void Fill(engine::Content& content, const std::string& language);

  // The label `name` in the language of the last fill, or null when there is none.
  static const std::string* Find(std::string_view name);

  // Counts fills, so a label shown on screen notices a change of language.
  static int Generation();

  // Forgets every label (tests).
  static void Clear();
};

}  // namespace game
