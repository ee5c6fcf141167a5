#pragma once
// The invisible look area over the whole screen: while a finger (or the mouse) that pressed on
// it is down, TouchDist is how far it moved since the previous frame, in screen pixels.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FixedTouchField : public engine::Behaviour {
 public:
  engine::Vec2 TouchDist{0};   // pixels moved this frame
  engine::Vec2 PointerOld{0};  // last sampled screen position
  int PointerId = 0;           // the platform's pointer id of the press
  bool Pressed = false;

  static void Bind(engine::TypeBuilder<FixedTouchField>& t);

  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDisable() override;

  // Where the pressing pointer is now: the touch with that finger id, else the mouse.
  engine::Vec2 PointerPosition() const;
};

}  // namespace game
