#pragma once
// The loading bar of the first scene. It fills at `speedloading` per second and opens the main
// menu (scene 1) once full, but only when the network was there for the whole fill: a single
// frame without it leaves the game on this screen for good.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
class Slider;
}  // namespace engine

namespace game {

class Loader : public engine::Behaviour {
 public:
  static constexpr int kMainMenuScene = 1;

  engine::Ref<engine::Slider> loading;  // the bar, value 0 to 1
  float speedloading = 0.5f;            // bar units per second
  bool isloaded = false;                // the menu was opened, or the network went missing

  static void Bind(engine::TypeBuilder<Loader>& t);

  void Update() override;
};

}  // namespace game
