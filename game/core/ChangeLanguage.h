#pragma once
// The language screen's buttons: each sets the interface language for the rest of the process
// and returns to the main menu, whose text fill then shows the new language.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ChangeLanguage : public engine::Behaviour {
 public:
  static constexpr int kMainMenuScene = 1;

  static void Bind(engine::TypeBuilder<ChangeLanguage>& t);

  void aEnglish() { Choose("English"); }
  void aRussian() { Choose("Russian"); }
  void aGerman() { Choose("German"); }
  void aTurkish() { Choose("Turkish"); }
  void aSpanish() { Choose("Spanish"); }
  void aJapanese() { Choose("Japanese"); }
  // Back to the main menu without changing the language.
  void BackButon();

 private:
  void Choose(const char* language);
};

}  // namespace game
