#pragma once
// The crouch and stand-up buttons. Crouching shrinks the player's capsule and lifts the drop
// point so that it stays at hand height; standing up restores both and lifts the player out of
// the floor. Only the button for the other posture shows.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class IcoDown : public engine::Behaviour {
 public:
  static constexpr float kCrouchHeight = 0.2f;  // capsule height crouching, metres
  static constexpr float kStandHeight = 1.8f;   // capsule height standing, metres
  static constexpr float kDropPointLift = 0.7f;  // drop point raised while crouching, metres
  static constexpr float kStandUpLift = 1.0f;    // player raised when standing up, metres

  engine::Ref<engine::GameObject> Player;
  engine::Ref<engine::GameObject> FPSimpulse;
  engine::Ref<engine::GameObject> icoUp;
  engine::Ref<engine::GameObject> icoDown;
  // The player stands.
  bool PositionUP = true;

  static void Bind(engine::TypeBuilder<IcoDown>& t);

  void Start() override;

  // Buttons.
  void HumanDown();
  void HumanUp();
};

}  // namespace game
