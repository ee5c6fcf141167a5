#pragma once
// The character-info scene: one figure at a time on the turntable, chosen by its button;
// grandma shows first. The son has a button but no figure yet: his choice empties the stage.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ChInfoMain : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Ma;   // "GrandMA"
  engine::Ref<engine::GameObject> Pa;   // "GrandPA"
  engine::Ref<engine::GameObject> Dog;  // "DogGrandPa"

  static void Bind(engine::TypeBuilder<ChInfoMain>& t);

  void Start() override;

  void SelectMa();
  void SelectPa();
  void SelectDog();
  void SelectSon();
  void HideAll();
  // Back to the main menu.
  void BackMenu();

 private:
  static void Show(engine::Ref<engine::GameObject>& figure);
};

}  // namespace game
