/*
 * Turns presses, gamepad and keys into one movement vector. The pointer handlers record which
 * pointer owns the stick and its deflection; Direction reads that state on demand and otherwise
 * polls the other sources.
 */
#include "engine/ui/Joystick.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace engine {

void Joystick::Bind(TypeBuilder<Joystick>& t) {
  t.Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("keyboard", &Joystick::keyboard)
      .Field("knob", &Joystick::knob);
}

// Lengths are cut off, not rescaled: with deadZone 0.2, a length of 0.19 gives zero and 0.2 stays
// 0.2.
Vec2 Joystick::ApplyDeadZone(Vec2 v) const {
  v = ClampMagnitude(v, 1.0f);
  return glm::length(v) < deadZone ? Vec2(0) : v;
}

Vec2 Joystick::Direction() const {
  // Asked before the enabled check, so a script's vector works even on a disabled stick.
  if (auto scripted = Input::ScriptedJoystick()) return ClampMagnitude(*scripted, 1.0f);
  if (!IsActiveAndEnabled()) return Vec2(0);
  // A held press ends the search even when it reads zero, so the gamepad and keys cannot act under
  // it.
  if (pointerId >= 0) return ApplyDeadZone(pointerVector);
  Vec2 pad = Input::GamepadStick();
  // The pad needs more than 0.15 even when deadZone is smaller.
  if (glm::length(pad) > std::max(deadZone, 0.15f)) return ClampMagnitude(pad, 1.0f);
  if (keyboard) {
    Vec2 keys(0);
    if (Input::GetKey(Key::D) || Input::GetKey(Key::Right)) keys.x += 1;
    if (Input::GetKey(Key::A) || Input::GetKey(Key::Left)) keys.x -= 1;
    if (Input::GetKey(Key::W) || Input::GetKey(Key::Up)) keys.y += 1;
    if (Input::GetKey(Key::S) || Input::GetKey(Key::Down)) keys.y -= 1;
    if (keys != Vec2(0)) return Normalized(keys);
  }
  return Vec2(0);
}

GameObject* Joystick::Knob() const {
  if (GameObject* g = knob.Get()) return g;
  if (GameObject* g = CachedDescendantNamed(GetTransform(), "Knob", foundKnob)) return g;
  return CachedDescendantNamed(GetTransform(), "Handle", foundKnob);
}

void Joystick::Track(const Vec2& p) {
  const RectTransform* base = GetGameObject().GetComponent<RectTransform>();
  if (!base) return;
  const UiRect& r = base->ScreenRect();
  // The shorter side sets the radius: on a 200 by 300 base with handleRange 1, a press 50 pixels
  // right of the centre gives x = 0.5.
  float radius = 0.5f * std::min(r.max.x - r.min.x, r.max.y - r.min.y) * std::max(handleRange, 1e-3f);
  if (radius <= 0) return;
  pointerVector = ClampMagnitude((p - r.Center()) / radius, 1.0f);
}

void Joystick::OnUiPointerDown(const PointerEventData& e) {
  if (pointerId >= 0) return;  // a second finger on the stick does not take it over
  pointerId = e.pointerId;
  Track(e.position);
}

void Joystick::OnUiPointerDrag(const PointerEventData& e) {
  if (e.pointerId == pointerId) Track(e.position);
}

void Joystick::OnUiPointerUp(const PointerEventData& e, bool) {
  if (e.pointerId != pointerId) return;
  pointerId = -1;
  pointerVector = Vec2(0);
}

// Drops a held press; otherwise its pointer would still own the stick and new presses would be
// ignored.
void Joystick::OnDisable() {
  pointerId = -1;
  pointerVector = Vec2(0);
  UiComponent::OnDisable();
}

}  // namespace engine
