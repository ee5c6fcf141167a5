/*
 * Reads the input sources once per frame and writes the results into the FirstPersonController:
 * RunAxis, LookAxis and JumpAxis. Without a controller, Update does nothing at all. PlayerHide
 * zeroes walking and jumping but leaves looking untouched.
 */
#include "game/player/MoveScript.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "game/core/VariblesGlobal.h"
#include "game/player/FirstPersonController.h"
#include "game/player/FixedButton.h"
#include "game/player/FixedTouchField.h"

namespace game {

namespace {
constexpr const char* kJoystickName = "Fixed Joystick";
constexpr const char* kTouchFieldName = "TouchField";
constexpr const char* kJumpButtonName = "JumpButton";
}  // namespace

void MoveScript::Bind(engine::TypeBuilder<MoveScript>& t) {
  t.Field("MoveJoystick", &MoveScript::MoveJoystick)
      .Field("TouchField", &MoveScript::TouchField)
      .Field("JumpButton", &MoveScript::JumpButton)
      .FindsObject(kJoystickName, &MoveScript::MoveJoystick)
      .FindsObject(kTouchFieldName, &MoveScript::TouchField)
      .FindsObject(kJumpButtonName, &MoveScript::JumpButton);
}

void MoveScript::Start() {
  // Looked up once here; Update depends on it and has no second lookup.
  controller = GetGameObject().GetComponent<FirstPersonController>();
}

void MoveScript::Update() {
  FirstPersonController* fpc = controller.Get();
  if (!fpc) return;
  const bool hidden = VariblesGlobal::PlayerHide != 0;
  ShowWalkControls(!hidden);

  // Walk: the joystick, held at zero while hiding.
  engine::Vec2 walk(0);
  if (engine::GameObject* go = MoveJoystick.Get()) {
    if (auto* stick = go->GetComponent<engine::Joystick>()) walk = stick->Direction();
  }
  fpc->RunAxis = hidden ? engine::Vec2(0) : walk;

  // Look: the drag on the look area, and a gamepad's right stick.
  engine::Vec2 look = engine::Input::ExtraLook();
  if (engine::GameObject* go = TouchField.Get()) {
    // The drag adds to the gamepad's value, so both can turn the view in the same frame.
    if (auto* field = go->GetComponent<FixedTouchField>()) look += field->TouchDist;
  }
  fpc->m_MouseLook.LookAxis = look;

  // Jump: held, or tapped within the last 0.1 s.
  bool held = JumpHeld();
  double now = GetWorld().time.preciseTime();
  // Only the start of a press is stamped. A tap from 12.00 to 12.03 s keeps recentTap true until
  // just before 12.10 s, while a longer press lasts as long as it is held.
  if (held && !jumpWasHeld) jumpPressedAt = now;
  jumpWasHeld = held;
  bool recentTap = now - jumpPressedAt < kShortestJumpPress;
  fpc->JumpAxis = !hidden && (held || recentTap);
}

void MoveScript::ShowWalkControls(bool shown) {
  // Only on a change, so whatever else shows or hides them in between keeps its say.
  if (shown == walkControlsShown) return;
  // The flag starts true, so the first call with shown true touches nothing and relies on the
  // controls being visible already.
  walkControlsShown = shown;
  if (engine::GameObject* go = MoveJoystick.Get()) go->SetActive(shown);
  if (engine::GameObject* go = JumpButton.Get()) go->SetActive(shown);
}

bool MoveScript::JumpHeld() const {
  if (engine::Input::GetKey(engine::Key::Space)) return true;
  engine::GameObject* go = JumpButton.Get();
  auto* button = go ? go->GetComponent<FixedButton>() : nullptr;
  // Pressed counts only while the button is active and enabled, so a value left true on a hidden
  // button cannot cause a jump.
  return button && button->IsActiveAndEnabled() && button->Pressed;
}

}  // namespace game
