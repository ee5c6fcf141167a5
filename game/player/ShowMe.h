#pragma once
// The leave-hiding button: the player comes out of the hiding place and the view returns to
// his own camera. The hiding place that creates the button gives it its camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ShowMe : public engine::Behaviour {
 public:
  // The hiding place's camera, switched off on leaving; none until the creator sets it.
  engine::Ref<engine::Camera> Cam;

  static void Bind(engine::TypeBuilder<ShowMe>& t);

  // Button.
  void ShowMePls();
};

}  // namespace game
