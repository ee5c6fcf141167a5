#pragma once
// The player's body ("FPSController"): a character-controller capsule walked by the joystick
// (RunAxis) in the physics step, with gravity, ground snapping, jumps, footsteps, the camera's
// walking bob and landing dip, and pushes on loose rigid bodies it walks into. The look is its
// MouseLook, run every frame.
//
// Scene fields: the controller's own (m_WalkSpeed, m_StepInterval, ...), the look's under the
// look's own names (MinimumX, smooth, LookAxis, ...), the bob's as HeadBobCurve (points
// [cycle position, factor]), HeadBobHorizontalRange, HeadBobVerticalRange,
// HeadBobVerticalToHorizontalRatio, and the dip's as LandingDipAmount, LandingDipDuration.
#include "engine/audio/AudioClipName.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/player/HeadBob.h"
#include "game/player/LandingDip.h"
#include "game/player/MouseLook.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
class AudioSource;
class Camera;
class CharacterController;
}  // namespace engine

namespace game {

class FirstPersonController : public engine::Behaviour {
 public:
  // --- Set in the scene ------------------------------------------------------------------
  bool m_IsWalking = false;        // true: m_WalkSpeed; false: m_RunSpeed (standing/crouching)
  float m_WalkSpeed = 2.5f;        // metres per second
  float m_RunSpeed = 4.0f;         // metres per second; recomputed every frame
  float m_RunstepLenghten = 0.7f;  // factor on the speed in the step cycle and bob when running
  float m_JumpSpeed = 4.5f;        // metres per second, upward
  float m_StickToGroundForce = 5.0f;  // metres per second, downward while grounded
  float m_GravityMultiplier = 2.0f;
  MouseLook m_MouseLook;
  bool m_UseHeadBob = true;
  HeadBob m_HeadBob;
  LandingDip m_JumpBob;
  float m_StepInterval = 5.0f;     // step-cycle units between two footsteps
  std::vector<engine::AudioClipName> m_FootstepSounds{"footstep1", "footstep2", "footstep3", "footstep4"};
  engine::AudioClipName m_JumpSound{"jump"};
  engine::AudioClipName m_LandSound{"land"};

  // --- Run-time state --------------------------------------------------------------------
  engine::Ref<engine::Camera> m_Camera;
  bool m_Jump = false;
  engine::Vec2 m_Input{0};
  engine::Vec3 m_MoveDir{0};  // metres per second
  engine::Ref<engine::CharacterController> m_CharacterController;
  int m_CollisionFlags = 0;   // of the last move; 4 = touching below only
  bool m_PreviouslyGrounded = false;
  engine::Vec3 m_OriginalCameraPosition{0};
  float m_StepCycle = 0;
  float m_NextStep = 0;
  bool m_Jumping = false;
  engine::Ref<engine::AudioSource> m_AudioSource;

  // --- Inputs (MoveScript writes them every frame) ---------------------------------------
  engine::Vec2 RunAxis{0};
  bool JumpAxis = false;

  // Running speeds: standing and crouching, plus the energy drink's extra (half when crouching).
  static constexpr float kStandingSpeed = 4.0f;
  static constexpr float kCrouchingSpeed = 2.0f;
  // The flags of a move that touched only the ground.
  static constexpr int kBelowOnly = 4;
  // Impulse on a pushed body per metre per second of the capsule's speed.
  static constexpr float kPushFactor = 0.1f;
  // Below this speed (m/s) the capsule counts as standing still: a capsule at rest on the
  // ground reports rounding noise of a few micrometres per second, which must not bob the view.
  static constexpr float kStillSpeed = 1e-3f;

  static void Bind(engine::TypeBuilder<FirstPersonController>& t);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
  // A script put the player somewhere or turned him: the look starts from there.
  void OnPlacementOverridden() override;

 private:
  void RotateView();
  float GetInput();
  void ProgressStepCycle(float speed);
  void PlayFootStepAudio();
  void UpdateCameraPosition(float speed);
  void PlayJumpSound();
  void PlayLandingSound();
  void PlayClip(const engine::AudioClipName& clip);
  bool Grounded() const;
  engine::Vec3 ControllerVelocity() const;
  bool Moving() const;
  // The step-cycle and bob speed for the movement speed `speed`.
  float CycleSpeed(float speed) const;
  engine::Transform* CameraTransform() const;

  // The capsule has made its first move: before it, "not grounded" means "not known yet", and
  // a player placed on the ground must not "land" at the start of the level.
  bool hasMoved = false;

  // Fields of the owned look, bob and dip, shown as the controller's own.
  template <auto Member>
  struct MemberOf;
  template <class C, class M, M C::*P>
  struct MemberOf<P> {
    using Type = M;
  };
  template <auto Part, auto Member>
  typename MemberOf<Member>::Type PartValue() const {
    return (this->*Part).*Member;
  }
  template <auto Part, auto Member>
  void SetPartValue(typename MemberOf<Member>::Type value) {
    (this->*Part).*Member = value;
  }
  template <auto Part, auto Member>
  static void BindPart(engine::TypeBuilder<FirstPersonController>& t, const char* name);
};

}  // namespace game
