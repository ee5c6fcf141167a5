#pragma once
// The buttons of the car ending's choices: back to the main menu (behind the loading overlay),
// on to chapter 2, or the game's page in the app store.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FinishUi : public engine::Behaviour {
 public:
  static constexpr int kChapter2Scene = 5;

  engine::Ref<engine::GameObject> canvas;  // "Canvas", for the loading overlay
  engine::Prefab loadingOverlay;           // "UI/PanelLoad"

  static void Bind(engine::TypeBuilder<FinishUi>& t);

  // Button: the loading overlay, then the main menu.
  void ButtonMainMenu();
  // Button: chapter 2.
  void Loadlevel2();
  // Button: the store page, to rate the game.
  void RateGame();
};

}  // namespace game
