/*
 * Hides the main-menu button at the start, counts TimerLeft down and shows the button when it runs
 * out.
 */
#include "game/menus/PanelDeath.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/VariblesGlobalText.h"
#include "game/menus/MenuScenes.h"

namespace game {

void PanelDeath::Bind(engine::TypeBuilder<PanelDeath>& t) {
  t.Field("TimerLeft", &PanelDeath::TimerLeft)
      .Method("MainMenu", &PanelDeath::MainMenu)
      .FindsObject("TextMainMenu", &PanelDeath::TextMainMenu)
      .FindsObject("MainMenu", &PanelDeath::bMainMenu);
}

void PanelDeath::Start() {
  if (TextMainMenu) TextMainMenu->text = VariblesGlobalText::Text31;
  if (bMainMenu) bMainMenu->SetActive(false);
}

void PanelDeath::Update() {
  TimerLeft -= GetWorld().time.deltaTime();
  // This holds on every frame after the countdown, so hiding the button later would last only
  // until the next Update.
  if (TimerLeft <= 0 && bMainMenu) bMainMenu->SetActive(true);
}

void PanelDeath::MainMenu() { GetWorld().LoadScene(kMainMenuScene); }

}  // namespace game
