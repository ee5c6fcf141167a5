#pragma once
// An invisible object: its mesh renderer is switched off at start; its colliders and
// behaviours go on working (a blocker, a tap area, a trigger marker).
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class NoRender : public engine::Behaviour {
 public:
  static void Bind(engine::TypeBuilder<NoRender>& t);

  void Start() override;
};

}  // namespace game
