#pragma once
// The touch look: turns the body about the vertical (yaw) and the camera about its own x axis
// (pitch) by the distance dragged in the last frame, `Sensitivity` degrees per screen pixel.
// A plain object owned by the FirstPersonController; the controller shows its editor values as
// fields of its own under the same names (clampVerticalRotation, MinimumX, MaximumX, smooth,
// smoothTime, lockCursor, LookAxis).
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

class MouseLook {
 public:
  bool clampVerticalRotation = true;  // keep the camera pitch within [MinimumX, MaximumX]
  float MinimumX = -90.0f;            // degrees
  float MaximumX = 90.0f;             // degrees
  bool smooth = false;                // ease towards the target rotations
  float smoothTime = 5.0f;            // easing factor per second
  bool lockCursor = true;             // run the cursor-lock update

  engine::Quat m_CharacterTargetRot{1, 0, 0, 0};  // the body's local rotation to reach
  engine::Quat m_CameraTargetRot{1, 0, 0, 0};     // the camera's local rotation to reach
  bool m_cursorIsLocked = true;
  engine::Vec2 LookAxis{0, 0};  // screen pixels dragged during the last frame

  // Takes the current local rotations of body and camera as the targets.
  void Init(const engine::Transform& character, const engine::Transform& camera);
  // Applies this frame's drag (nothing while VariblesGlobal.MouseLookControll is false).
  void LookRotation(engine::Transform& character, engine::Transform& camera, float deltaTime);

  void SetCursorLock(bool value);
  void UpdateCursorLock();
  // Escape released unlocks, a mouse button released locks; then the cursor follows the state.
  void InternalLockUpdate();

  // Limits the rotation about x of `q` (a pitch-only rotation) to [MinimumX, MaximumX]. The
  // result has w = 1 and is not of unit length.
  engine::Quat ClampRotationAroundXAxis(engine::Quat q) const;

  // Longest pitch turned in one piece while clamping, degrees: a single huge drag turns in
  // pieces, each clamped, so it stops at the limit instead of wrapping round past it.
  static constexpr float kLargestClampedPiece = 45.0f;

 private:
  void TurnPitch(float degrees);
};

}  // namespace game
