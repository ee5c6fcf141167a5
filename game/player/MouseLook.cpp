#include "game/player/MouseLook.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "game/core/VariblesGlobal.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// A rotation usable by a transform: the targets are kept as the clamp leaves them (w = 1).
engine::Quat Unit(const engine::Quat& q) {
  float length = glm::length(q);
  return length > 1e-12f ? q / length : engine::IdentityQuat();
}

}  // namespace

void MouseLook::Init(const engine::Transform& character, const engine::Transform& camera) {
  m_CharacterTargetRot = character.LocalRotation();
  m_CameraTargetRot = camera.LocalRotation();
}

void MouseLook::LookRotation(engine::Transform& character, engine::Transform& camera, float deltaTime) {
  if (!VariblesGlobal::MouseLookControll) return;
  float yaw = LookAxis.x * VariblesGlobal::Sensitivity;
  float pitch = LookAxis.y * VariblesGlobal::Sensitivity;
  if (!std::isfinite(yaw) || !std::isfinite(pitch)) return;

  m_CharacterTargetRot = m_CharacterTargetRot * engine::AngleAxis(yaw, engine::vec3::up);
  TurnPitch(pitch);

  if (smooth) {
    float t = smoothTime * deltaTime;
    character.SetLocalRotation(engine::Slerp(character.LocalRotation(), Unit(m_CharacterTargetRot), t));
    camera.SetLocalRotation(engine::Slerp(camera.LocalRotation(), Unit(m_CameraTargetRot), t));
  } else {
    character.SetLocalRotation(Unit(m_CharacterTargetRot));
    camera.SetLocalRotation(Unit(m_CameraTargetRot));
  }
  if (lockCursor) InternalLockUpdate();
}

void MouseLook::TurnPitch(float degrees) {
  // Dragging upward tilts the view up: a negative turn about x.
  if (!clampVerticalRotation) {
    m_CameraTargetRot = m_CameraTargetRot * engine::AngleAxis(-degrees, engine::vec3::right);
    return;
  }
  // Pieces of at most 45°; after 360° worth the pitch is at a limit whatever is left.
  float remaining = degrees;
  for (int i = 0; i < 8 && remaining != 0.0f; ++i) {
    float piece = std::clamp(remaining, -kLargestClampedPiece, kLargestClampedPiece);
    remaining -= piece;
    m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot * engine::AngleAxis(-piece, engine::vec3::right));
  }
}

engine::Quat MouseLook::ClampRotationAroundXAxis(engine::Quat q) const {
  // A half turn (w = 0) has no angle to clamp; leave it for the next drag to move.
  if (std::abs(q.w) < 1e-9f) return q;
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  float angleX = 2.0f * engine::kRad2Deg * std::atan(q.x);
  angleX = std::clamp(angleX, std::min(MinimumX, MaximumX), std::max(MinimumX, MaximumX));
  q.x = std::tan(0.5f * engine::kDeg2Rad * angleX);
  return q;
}

void MouseLook::SetCursorLock(bool value) {
  lockCursor = value;
  if (!lockCursor) engine::Cursor::SetLocked(false);
}

void MouseLook::UpdateCursorLock() {
  if (lockCursor) InternalLockUpdate();
}

void MouseLook::InternalLockUpdate() {
  if (engine::Input::GetKeyUp(engine::Key::Escape)) {
    m_cursorIsLocked = false;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    m_cursorIsLocked = true;
  }
  engine::Cursor::SetLocked(m_cursorIsLocked);
}

}  // namespace game
