#pragma once
// A holder that never stops turning (a beacon's lens, a fan's blades): each frame it turns
// about its own axes, first about y, then x, then z.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RotateFlareHolder : public engine::Behaviour {
 public:
  // Turn rates, degrees per second, about the own y, x and z axes.
  static constexpr float kYawRate = -60.0f;
  static constexpr float kPitchRate = -30.0f;
  static constexpr float kRollRate = -12.0f;

  static void Bind(engine::TypeBuilder<RotateFlareHolder>& t);

  void Update() override;
};

}  // namespace game
