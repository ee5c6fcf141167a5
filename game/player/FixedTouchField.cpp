#include "game/player/FixedTouchField.h"

#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace game {

void FixedTouchField::Bind(engine::TypeBuilder<FixedTouchField>& t) {
  t.Field("TouchDist", &FixedTouchField::TouchDist)
      .Field("PointerOld", &FixedTouchField::PointerOld)
      .Field("PointerId", &FixedTouchField::PointerId)
      .Field("Pressed", &FixedTouchField::Pressed);
}

void FixedTouchField::Start() {
  // Invisible, yet still a target for presses.
  if (auto* image = GetGameObject().GetComponent<engine::Image>()) image->SetAlpha(0.0f);
}

void FixedTouchField::OnPointerDown(const engine::PointerEventData& e) {
  Pressed = true;
  PointerId = e.pointerId;
  PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const engine::PointerEventData&) { Pressed = false; }

void FixedTouchField::OnDisable() {
  Pressed = false;
  TouchDist = engine::Vec2(0);
}

void FixedTouchField::Update() {
  if (!Pressed) {
    TouchDist = engine::Vec2(0);
    return;
  }
  engine::Vec2 p = PointerPosition();
  TouchDist = p - PointerOld;
  PointerOld = p;
}

engine::Vec2 FixedTouchField::PointerPosition() const {
  // By finger id, not by place in the list: when an earlier finger lifts, the list closes up
  // and the look finger's index changes, which would read another finger and jerk the view.
  // While only one finger is down (or fingers lift in the order they came) id and index agree.
  for (const engine::Touch& touch : engine::Input::Touches()) {
    if (touch.fingerId == PointerId) return touch.position;
  }
  return engine::Input::MousePosition();
}

}  // namespace game
