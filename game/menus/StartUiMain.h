#pragma once
// The main menu: start (through the loading overlay and an interstitial to the game-mode
// screen), achievements, rating, the character-info and language screens, quitting, and the
// no-connection panel.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class StartUiMain : public engine::Behaviour {
 public:
  static constexpr const char* kLanguageScene = "language";
  // How long the loading overlay shows before the game-mode screen is asked for, seconds.
  static constexpr float kOverlaySeconds = 0.3f;

  engine::Ref<engine::GameObject> internet_checker_panel;  // "no connection"; set in the scene
  engine::Ref<engine::GameObject> PanelAchievements;       // set in the scene
  engine::Ref<engine::GameObject> canvas;                  // "Canvas"
  engine::Prefab loadingOverlay;

  static void Bind(engine::TypeBuilder<StartUiMain>& t);

  // Hides the achievements and empties the hand (nothing is held in the menu).
  void Start() override;

  // Shows the loading overlay; once it has shown, loadPregameScene. A second press while the
  // overlay shows does nothing.
  void StartGame();
  void loadPregameScene();
  // Asks for an interstitial (when there is an advertising manager), then loads the game modes.
  void loadScene();
  // The game's store page; the no-connection panel when it cannot be opened.
  void RateGame();
  void ExitApp();
  void infoCharacters();
  // The language screen.
  void chooseLanguage();
  void ShowAchivments();
  void HideAchivements();
  void failed_ToGet();
  void ok_Button();

 private:
  engine::Ref<engine::GameObject> overlay;  // the loading overlay StartGame made
  void SetActive(engine::Ref<engine::GameObject>& object, bool active, const char* what);
};

}  // namespace game
