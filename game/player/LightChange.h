#pragma once
// A failing lamp: the light on this object fades between dim grey and black and back, over and
// over, with a period of 8 s (grey at every multiple of 8 s of the game clock, black from 1 s
// after it until 1 s before the next).
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LightChange : public engine::Behaviour {
 public:
  static constexpr float kPeriod = 8.0f;   // seconds
  static constexpr float kGrey = 0.5f;     // the brightest the lamp gets

  engine::Color lerpedColor{1, 1, 1, 1};  // the colour given to the light this frame

  static void Bind(engine::TypeBuilder<LightChange>& t);

  // The lamp's colour at game time `t`.
  static engine::Color ColorAt(float t);

  void Update() override;
};

}  // namespace game
