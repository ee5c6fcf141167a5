/*
 * Picks one of six stored texts by language name and writes it once, on waking, into the Text on
 * the same object. A label already awake keeps its text when the language changes later.
 */
#include "game/core/LanguageLabel.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/VariblesGlobalText.h"

namespace game {

void LanguageLabel::Bind(engine::TypeBuilder<LanguageLabel>& t) {
  t.Field("English", &LanguageLabel::English)
      .Field("Russian", &LanguageLabel::Russian)
      .Field("German", &LanguageLabel::German)
      .Field("Turkish", &LanguageLabel::Turkish)
      .Field("Spanish", &LanguageLabel::Spanish)
      .Field("Japanese", &LanguageLabel::Japanese);
}

void LanguageLabel::Awake() {
  if (auto* label = GetGameObject().GetComponent<engine::Text>()) {
    label->text = TextFor(VariblesGlobalText::CurrentLanguage());
  }
}

const std::string& LanguageLabel::TextFor(const std::string& language) const {
  const std::string* text = &English;
  if (language == "Russian") text = &Russian;
  else if (language == "German") text = &German;
  else if (language == "Turkish") text = &Turkish;
  else if (language == "Spanish") text = &Spanish;
  else if (language == "Japanese") text = &Japanese;
  // With "German" and an empty German text this gives English; if English is empty too, the result
  // is empty. The reference points into this label.
  return text->empty() ? English : *text;
}

}  // namespace game
