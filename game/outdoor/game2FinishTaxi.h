#pragma once
// A vehicle of the bridge ending: it drives along x at `Speed` (set in the scene), keeping its
// height and its z.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class game2FinishTaxi : public engine::Behaviour {
 public:
  float Xpos = 0.0f;   // where it is along x
  float Speed = 0.0f;  // m/s along x (negative: towards -x)

  static void Bind(engine::TypeBuilder<game2FinishTaxi>& t);

  void Start() override;
  void Update() override;
};

}  // namespace game
