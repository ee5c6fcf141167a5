#pragma once
// The death panel at the end of the game-over cutscene: its main-menu button ("MainMenu",
// with the label "TextMainMenu") shows 5 s after the panel was created.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class PanelDeath : public engine::Behaviour {
 public:
  float TimerLeft = 5.0f;  // seconds until the main-menu button shows
  engine::Ref<engine::GameObject> bMainMenu;  // "MainMenu", the panel's main-menu button
  engine::Ref<engine::Text> TextMainMenu;     // its label

  static void Bind(engine::TypeBuilder<PanelDeath>& t);

  void Start() override;
  void Update() override;

  // Back to the main menu.
  void MainMenu();
};

}  // namespace game
