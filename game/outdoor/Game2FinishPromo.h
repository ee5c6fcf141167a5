#pragma once
// The final panels of chapter 2's endings: the win panel (`Panel1`) after 18 s, when the
// ending's music ("Finish1" or "Finish2", whichever is there) starts to fade, then the choices
// (`Panel2`) after 25 s: back to the main menu, or the game's store page to rate it. The
// labels come from the text table.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Game2FinishPromo : public engine::Behaviour {
 public:
  static constexpr int kMainMenuScene = 1;

  engine::Ref<engine::GameObject> Panel1;  // the win panel; set in the scene
  engine::Ref<engine::GameObject> Panel2;  // the choices; set in the scene
  float Timer1 = 18.0f;  // seconds to the win panel
  float Timer2 = 25.0f;  // seconds to the choices
  int State = 0;         // 0 nothing shown, 1 the win panel, 2 the choices

  static void Bind(engine::TypeBuilder<Game2FinishPromo>& t);

  void Start() override;
  void Update() override;

  // The buttons of the choices.
  void ButtonMainMenu();
  void RateGame();

 private:
  void FadeMusic(float dt);

  engine::Ref<engine::Text> rateLabel;      // "TextRate"
  engine::Ref<engine::Text> mainMenuLabel;  // "TextMain"
  engine::Ref<engine::Text> finishLabel;    // "FinishText"
  // The endings' music, found before Start: the one of the ending not shown goes with it.
  engine::Ref<engine::AudioSource> music1;  // "Finish1"
  engine::Ref<engine::AudioSource> music2;  // "Finish2"
  engine::Ref<engine::GameObject> canvas;   // "Canvas"
  engine::Prefab loadingOverlay;
};

}  // namespace game
