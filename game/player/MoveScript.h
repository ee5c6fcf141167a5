#pragma once
// Binds the on-screen controls to the first-person controller on the same object, every frame:
// the joystick "Fixed Joystick" walks (nothing while the player hides), the look area
// "TouchField" (plus a gamepad's right stick) looks, the button "JumpButton" or the Space key
// jumps (not while hiding). While the player hides (in a cabinet, or caught) the joystick and
// the jump button are taken off the screen, since they could do nothing.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class FirstPersonController;

class MoveScript : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> MoveJoystick;  // "Fixed Joystick", found before Start
  engine::Ref<engine::GameObject> TouchField;    // "TouchField"
  engine::Ref<engine::GameObject> JumpButton;    // "JumpButton"

  // A press of the jump button counts as held for at least this long (seconds), so that a
  // quick tap still meets a physics step, which is where the jump happens.
  static constexpr float kShortestJumpPress = 0.1f;

  static void Bind(engine::TypeBuilder<MoveScript>& t);

  void Start() override;
  void Update() override;

 private:
  bool JumpHeld() const;
  // Shows or hides the joystick and the jump button when hiding begins or ends.
  void ShowWalkControls(bool shown);

  engine::Ref<FirstPersonController> controller;
  bool jumpWasHeld = false;
  bool walkControlsShown = true;
  double jumpPressedAt = -1e9;
};

}  // namespace game
