/*
 * Stores the language picked on a button in the global game state and then loads the main menu
 * scene.
 */
#include "game/core/ChangeLanguage.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/VariblesGlobal.h"

namespace game {

void ChangeLanguage::Bind(engine::TypeBuilder<ChangeLanguage>& t) {
  t.Method("aEnglish", &ChangeLanguage::aEnglish)
      .Method("aRussian", &ChangeLanguage::aRussian)
      .Method("aGerman", &ChangeLanguage::aGerman)
      .Method("aTurkish", &ChangeLanguage::aTurkish)
      .Method("aSpanish", &ChangeLanguage::aSpanish)
      .Method("aJapanese", &ChangeLanguage::aJapanese)
      .Method("BackButon", &ChangeLanguage::BackButon);
}

void ChangeLanguage::BackButon() { GetWorld().LoadScene(kMainMenuScene); }

void ChangeLanguage::Choose(const char* language) {
  // Set before the load is asked for, so the menu finds the new language however soon its objects
  // wake.
  VariblesGlobal::SelectLanguage = language;
  BackButon();
}

}  // namespace game
