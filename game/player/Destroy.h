#pragma once
// Removes its object once `DestroyTimer` has run out (a panel that fell off, debris).
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Destroy : public engine::Behaviour {
 public:
  float DestroyTimer = 0.0f;  // seconds left; set by whoever attaches it

  static void Bind(engine::TypeBuilder<Destroy>& t);

  void Update() override;
};

}  // namespace game
