#pragma once
// An on-screen button that is held rather than clicked (the jump button): Pressed is true from
// the press on it until that press ends.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FixedButton : public engine::Behaviour {
 public:
  bool Pressed = false;

  static void Bind(engine::TypeBuilder<FixedButton>& t);

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDisable() override;
};

}  // namespace game
