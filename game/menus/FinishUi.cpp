/*
 * Handles the buttons of an ending: two load scenes, one opens the store page. Bind publishes them
 * by name and has the canvas and overlay filled in for ButtonMainMenu.
 */
#include "game/menus/FinishUi.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/SceneLookup.h"
#include "game/menus/MenuScenes.h"
#include "game/menus/StorePage.h"

namespace game {

void FinishUi::Bind(engine::TypeBuilder<FinishUi>& t) {
  t.Method("ButtonMainMenu", &FinishUi::ButtonMainMenu)
      .Method("Loadlevel2", &FinishUi::Loadlevel2)
      .Method("RateGame", &FinishUi::RateGame)
      .FindsObject("Canvas", &FinishUi::canvas)
      .UsesResource(kLoadingOverlay, &FinishUi::loadingOverlay);
}

void FinishUi::ButtonMainMenu() {
  // Created under the canvas before the load is requested, so the overlay exists ahead of the
  // scene change.
  CreatePanel(GetWorld(), loadingOverlay, kLoadingOverlayName, canvas.Get());
  GetWorld().LoadScene(kMainMenuScene);
}

void FinishUi::Loadlevel2() { GetWorld().LoadScene(kChapter2Scene); }

void FinishUi::RateGame() { OpenStorePage(); }

}  // namespace game
