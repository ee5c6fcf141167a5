#pragma once
#include "engine/ui/UiChanges.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

// The on-screen movement stick ("Fixed Joystick"): a base that stays where it is laid out and
// a knob that follows the input. Direction() is a vector of length at most 1, x to the right
// and y forward (up on screen), zero when nothing drives it. Sources, first that applies:
//   1. a script's joystick vector (Input::ScriptedJoystick),
//   2. a press that started on the base, measured from the base's centre with the base's
//      half width (times handleRange) as full deflection,
//   3. the gamepad's left stick when pushed past the dead zone,
//   4. the keys W A S D and the arrow keys (diagonals have length 1 too).
//
// JSON fields:
//   "handleRange"  knob travel as a fraction of the base's radius (default 1)
//   "deadZone"     lengths below it read as zero (default 0)
//   "keyboard"     take WASD and arrows (default true)
//   "knob"         the knob object (default: the descendant named "Knob", else "Handle");
//                  its anchoredPosition is set from the vector, so anchor it at the centre
class Joystick : public UiComponent, public UiPointerHandler {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  bool keyboard = true;
  Ref<GameObject> knob;

  static void Bind(TypeBuilder<Joystick>& t);

  Vec2 Direction() const;
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  // A press on the base is held.
  bool Held() const { return pointerId >= 0; }

  GameObject* Knob() const;

  void OnUiPointerDown(const PointerEventData& e) override;
  void OnUiPointerDrag(const PointerEventData& e) override;
  void OnUiPointerUp(const PointerEventData& e, bool overThis) override;
  void OnDisable() override;

 private:
  void Track(const Vec2& screenPoint);
  Vec2 ApplyDeadZone(Vec2 v) const;
  int pointerId = -1;
  Vec2 pointerVector{0};
  mutable Ref<GameObject> foundKnob;
};

}  // namespace engine
