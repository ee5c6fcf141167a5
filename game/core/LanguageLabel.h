#pragma once
// A label with its own text in each of the six languages, for the few texts the text table
// does not hold (the chapter titles). As it wakes it writes the current language's text into
// the Text on its object: the language the text table fills in (the player's choice, else the
// device's), English when that language has no text here or is none of the six.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LanguageLabel : public engine::Behaviour {
 public:
  std::string English;
  std::string Russian;
  std::string German;
  std::string Turkish;
  std::string Spanish;
  std::string Japanese;

  static void Bind(engine::TypeBuilder<LanguageLabel>& t);

  void Awake() override;

  // The text for a language name ("Russian", ...); English for any other name or an empty text.
  const std::string& TextFor(const std::string& language) const;
};

}  // namespace game
