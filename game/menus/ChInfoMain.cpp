/*
 * Switches the turntable's figures on and off by the buttons. A choice hides all three first and
 * then activates its own figure, whose OnEnable sets the walking pose from the start again.
 */
#include "game/menus/ChInfoMain.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/menus/MenuScenes.h"

namespace game {

void ChInfoMain::Bind(engine::TypeBuilder<ChInfoMain>& t) {
  t.Method("SelectMa", &ChInfoMain::SelectMa)
      .Method("SelectPa", &ChInfoMain::SelectPa)
      .Method("SelectDog", &ChInfoMain::SelectDog)
      .Method("SelectSon", &ChInfoMain::SelectSon)
      .Method("HideAll", &ChInfoMain::HideAll)
      .Method("BackMenu", &ChInfoMain::BackMenu)
      .FindsObject("GrandMA", &ChInfoMain::Ma)
      .FindsObject("GrandPA", &ChInfoMain::Pa)
      .FindsObject("DogGrandPa", &ChInfoMain::Dog);
}

void ChInfoMain::Start() {
  // Ma is not touched here, so she stays as the scene has her.
  if (Pa) Pa->SetActive(false);
  if (Dog) Dog->SetActive(false);
}

void ChInfoMain::HideAll() {
  // The list holds pointers to the Refs, so the test below is on the Ref itself and skips an empty
  // one.
  for (auto* figure : {&Ma, &Pa, &Dog}) {
    if (*figure) (*figure)->SetActive(false);
  }
}

void ChInfoMain::Show(engine::Ref<engine::GameObject>& figure) {
  if (figure) figure->SetActive(true);
}

void ChInfoMain::SelectMa() {
  HideAll();
  Show(Ma);
}

void ChInfoMain::SelectPa() {
  HideAll();
  Show(Pa);
}

void ChInfoMain::SelectDog() {
  HideAll();
  Show(Dog);
}

void ChInfoMain::SelectSon() { HideAll(); }

void ChInfoMain::BackMenu() { GetWorld().LoadScene(kMainMenuScene); }

}  // namespace game
