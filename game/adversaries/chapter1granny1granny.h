#pragma once
// Grandma in the game-over cutscene: each frame she turns a tenth of the way to face the
// player's view, and once the view's script says so (Action = 1) she attacks.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class chapter1granny1granny : public engine::Behaviour {
 public:
  static constexpr float kTurnShare = 0.1f;  // of the way to facing the view, per frame

  engine::Ref<engine::GameObject> Player;  // the view object; set in the scene
  static inline int Action = 0;            // 1: attack (written by the view's script)
  std::string AnimT2;                      // the animation flag set last

  static void Bind(engine::TypeBuilder<chapter1granny1granny>& t);

  void Start() override;
  void Update() override;

  // As grandma's: the named flag alone, nothing if it is already the one set. No footsteps.
  void SetAnimate(const std::string& name);
};

}  // namespace game
