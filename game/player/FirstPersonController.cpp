/*
 * Moves the player's body from RunAxis and JumpAxis and turns the view through the mouse look.
 * Update works per frame: it sets the running speed, turns the view, copies the jump input and
 * compares ground contact with the frame before. FixedUpdate does the moving, and the velocity
 * that results drives the footsteps and the head bob. The two share m_MoveDir, whose x and z are
 * rebuilt in each fixed step while y carries over as the vertical speed. Update's ground logic
 * waits for hasMoved, which the first controller move sets.
 */
#include "game/player/FirstPersonController.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/VariblesGlobal.h"

#include <utility>

namespace game {

namespace {

// Moves this short or shorter have no direction.
constexpr float kNoMove = 1e-5f;

// Unit length, or zero for a length of kNoMove or less.
engine::Vec3 Direction(const engine::Vec3& v) {
  float length = glm::length(v);
  // Dividing a tiny length would blow rounding noise up into a full-size direction.
  return length > kNoMove ? v / length : engine::Vec3(0);
}

// Takes away the part of v along the normal; dividing by n2 lets the normal have any usable
// length. For v (1, 0, 0) and normal (0.6, 0.8, 0) the dot product is 0.6 and the result (0.64,
// -0.48, 0). A normal of almost no length leaves v as it is.
engine::Vec3 ProjectOnPlane(const engine::Vec3& v, const engine::Vec3& normal) {
  float n2 = glm::dot(normal, normal);
  return n2 > 1e-12f ? v - normal * (glm::dot(v, normal) / n2) : v;
}

// The view camera below the player: the one tagged "MainCamera", else the first that draws the
// world; failing both, the scene's main camera.
engine::Camera* ViewCamera(const engine::GameObject& player) {
  engine::Camera* firstWorld = nullptr;
  std::vector<const engine::GameObject*> stack{&player};
  while (!stack.empty()) {
    const engine::GameObject* go = stack.back();
    stack.pop_back();
    if (auto* c = go->GetComponent<engine::Camera>()) {
      // The tag wins even over a world camera met earlier, which is why the walk goes on after
      // firstWorld is set.
      if (go->CompareTag("MainCamera")) return c;
      if (!c->overlay && !firstWorld) firstWorld = c;
    }
    const auto& children = go->transform.Children();
    // Pushed in reverse, so the first child is popped first and "first" means hierarchy order,
    // depth first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
  return firstWorld ? firstWorld : engine::Camera::Main();
}

}  // namespace

// Publishes a value that lives inside a part, such as the mouse look, as a flat property of the
// controller; the two member pointers choose the part and the value in it.
template <auto Part, auto Member>
void FirstPersonController::BindPart(engine::TypeBuilder<FirstPersonController>& t, const char* name) {
  t.Property(name, &FirstPersonController::PartValue<Part, Member>, &FirstPersonController::SetPartValue<Part, Member>);
}

void FirstPersonController::Bind(engine::TypeBuilder<FirstPersonController>& t) {
  using C = FirstPersonController;
  t.Field("m_IsWalking", &C::m_IsWalking)
      .Field("m_WalkSpeed", &C::m_WalkSpeed)
      .Field("m_RunSpeed", &C::m_RunSpeed)
      .Field("m_RunstepLenghten", &C::m_RunstepLenghten)
      .Field("m_JumpSpeed", &C::m_JumpSpeed)
      .Field("m_StickToGroundForce", &C::m_StickToGroundForce)
      .Field("m_GravityMultiplier", &C::m_GravityMultiplier)
      .Field("m_UseHeadBob", &C::m_UseHeadBob)
      .Field("m_StepInterval", &C::m_StepInterval)
      .Field("m_FootstepSounds", &C::m_FootstepSounds)
      .Field("m_JumpSound", &C::m_JumpSound)
      .Field("m_LandSound", &C::m_LandSound);
  // The look's values, under its own names.
  BindPart<&C::m_MouseLook, &MouseLook::clampVerticalRotation>(t, "clampVerticalRotation");
  BindPart<&C::m_MouseLook, &MouseLook::MinimumX>(t, "MinimumX");
  BindPart<&C::m_MouseLook, &MouseLook::MaximumX>(t, "MaximumX");
  BindPart<&C::m_MouseLook, &MouseLook::smooth>(t, "smooth");
  BindPart<&C::m_MouseLook, &MouseLook::smoothTime>(t, "smoothTime");
  BindPart<&C::m_MouseLook, &MouseLook::lockCursor>(t, "lockCursor");
  BindPart<&C::m_MouseLook, &MouseLook::m_cursorIsLocked>(t, "m_cursorIsLocked");
  BindPart<&C::m_MouseLook, &MouseLook::LookAxis>(t, "LookAxis");
  // The walking bob and the landing dip.
  BindPart<&C::m_HeadBob, &HeadBob::curve>(t, "HeadBobCurve");
  BindPart<&C::m_HeadBob, &HeadBob::horizontalRange>(t, "HeadBobHorizontalRange");
  BindPart<&C::m_HeadBob, &HeadBob::verticalRange>(t, "HeadBobVerticalRange");
  BindPart<&C::m_HeadBob, &HeadBob::verticalToHorizontalRatio>(t, "HeadBobVerticalToHorizontalRatio");
  BindPart<&C::m_JumpBob, &LandingDip::amount>(t, "LandingDipAmount");
  BindPart<&C::m_JumpBob, &LandingDip::duration>(t, "LandingDipDuration");
  // Run-time state and inputs, for scripts and tests to read.
  t.Field("m_Jump", &C::m_Jump)
      .Field("m_Input", &C::m_Input)
      .Field("m_MoveDir", &C::m_MoveDir)
      .Field("m_CollisionFlags", &C::m_CollisionFlags)
      .Field("m_PreviouslyGrounded", &C::m_PreviouslyGrounded)
      .Field("m_StepCycle", &C::m_StepCycle)
      .Field("m_NextStep", &C::m_NextStep)
      .Field("m_Jumping", &C::m_Jumping)
      .Field("RunAxis", &C::RunAxis)
      .Field("JumpAxis", &C::JumpAxis);
}

void FirstPersonController::Start() {
  m_CharacterController = GetGameObject().GetComponent<engine::CharacterController>();
  if (!m_CharacterController) {
    engine::Log::Once(engine::LogLevel::Warning, "FirstPersonController without controller " + GetGameObject().Name(),
                      "FirstPersonController on \"" + GetGameObject().Name() + "\": no CharacterController, it cannot move");
  }
  m_Camera = ViewCamera(GetGameObject());
  // The camera's rest position has to be read before anything bobs it: the bob is set up from it
  // and UpdateCameraPosition returns to its height.
  if (engine::Transform* camera = CameraTransform()) m_OriginalCameraPosition = camera->LocalPosition();
  m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
  m_StepCycle = 0;
  // With the cycle at 0 this is 0 too, so the first movement already sounds a step.
  m_NextStep = m_StepCycle / 2;
  m_Jumping = false;
  m_AudioSource = GetGameObject().GetComponent<engine::AudioSource>();
  if (engine::Transform* camera = CameraTransform()) m_MouseLook.Init(GetTransform(), *camera);
}

void FirstPersonController::Update() {
  // Running speed from the stance and any energy drink.
  float energy = VariblesGlobal::EnergySpeed;
  // Worked out anew each frame, so a value set from outside lasts only until the next update.
  // Crouching gets half the bonus: an energy of 2 adds 2 standing and 1 crouching.
  m_RunSpeed = VariblesGlobal::PositionUP ? kStandingSpeed + energy : kCrouchingSpeed + 0.5f * energy;

  RotateView();
  // Take-off clears m_Jump but not JumpAxis, so while the input stays set the next frame raises
  // m_Jump again.
  m_Jump = JumpAxis;

  // Before the first move there is no ground contact to compare with.
  if (!hasMoved) return;
  bool grounded = Grounded();
  // Landing.
  if (!m_PreviouslyGrounded && grounded) {
    StartCoroutine(m_JumpBob.DoBobCycle(&GetWorld().time));
    PlayLandingSound();
    m_MoveDir.y = 0;
    m_Jumping = false;
  }
  // Walked off an edge: the fall starts from rest, not from the push onto the ground.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
  // Stored last, because both tests above need the value of the frame before.
  m_PreviouslyGrounded = grounded;
}

void FirstPersonController::FixedUpdate() {
  float speed = GetInput();
  const engine::Transform& body = GetTransform();
  engine::Vec3 desiredMove = body.Forward() * m_Input.y + body.Right() * m_Input.x;

  // Along the ground under the capsule (the sweep starts inside the player: his own colliders
  // are passed through). Standing still there is nothing to lay along it: the cast is spared.
  engine::CharacterController* cc = m_CharacterController.Get();
  if (cc && glm::length(desiredMove) > kNoMove) {
    engine::RaycastHit hit;
    if (engine::Physics::SphereCast(body.Position(), cc->radius, engine::vec3::down, hit, cc->height / 2,
                                    engine::kAllLayers, engine::QueryTriggers::Ignore, &GetGameObject())) {
      desiredMove = ProjectOnPlane(desiredMove, hit.normal);
    }
  }
  // Brought to unit length after the projection, so a half-pushed stick moves as fast as a full
  // one. On the slope with normal (0.6, 0.8, 0), (0.64, -0.48, 0) becomes (0.8, -0.6, 0); at speed
  // 5 that gives an x of 4, and the y is not used.
  desiredMove = Direction(desiredMove);
  m_MoveDir.x = desiredMove.x * speed;
  m_MoveDir.z = desiredMove.z * speed;

  const float dt = GetWorld().time.fixedDeltaTime;
  if (Grounded()) {
    // A steady push down in place of gathered gravity keeps the capsule on the ground when it
    // walks downhill.
    m_MoveDir.y = -m_StickToGroundForce;
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayJumpSound();
      // Cleared so that another fixed step before the next Update cannot start the same jump
      // twice.
      m_Jump = false;
      m_Jumping = true;
    }
  } else {
    // Gravity times dt is a change of speed; the move below multiplies by dt again to get a
    // distance.
    m_MoveDir += engine::Physics::Gravity() * m_GravityMultiplier * dt;
  }

  if (cc && cc->IsActiveAndEnabled()) {
    m_CollisionFlags = cc->Move(m_MoveDir * dt);
    // The first contact is taken over as the earlier state, so a player placed on the ground does
    // not play a landing.
    if (!hasMoved) m_PreviouslyGrounded = cc->IsGrounded();
    hasMoved = true;
  }

  // Both calls come after the move, since they read the velocity it produced.
  ProgressStepCycle(speed);
  UpdateCameraPosition(speed);
  m_MouseLook.UpdateCursorLock();
}

// UpdateCameraPosition subtracts the dip from the camera's height, so a dip left over from before
// would keep the view lowered.
void FirstPersonController::OnDisable() { m_JumpBob.Reset(); }

void FirstPersonController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  // Standing on something does not push it.
  if (m_CollisionFlags == kBelowOnly) return;
  engine::Rigidbody* body = hit.collider ? hit.collider->AttachedRigidbody() : nullptr;
  // Kinematic bodies do not answer to forces, so they are left out along with colliders that have
  // no body.
  if (!body || body->isKinematic) return;
  body->AddForceAtPosition(ControllerVelocity() * kPushFactor, hit.point, engine::ForceMode::Impulse);
}

void FirstPersonController::OnPlacementOverridden() {
  // Init runs again as in Start, so the look goes on from the new placement and not from the
  // rotations it was given earlier.
  if (engine::Transform* camera = CameraTransform()) m_MouseLook.Init(GetTransform(), *camera);
}

void FirstPersonController::RotateView() {
  if (engine::Transform* camera = CameraTransform()) {
    m_MouseLook.LookRotation(GetTransform(), *camera, GetWorld().time.deltaTime());
  }
}

float FirstPersonController::GetInput() {
  float speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  m_Input = RunAxis;
  // Only inputs longer than 1 are shortened: (1, 1) becomes about (0.71, 0.71), while (0.5, 0)
  // stays.
  if (glm::dot(m_Input, m_Input) > 1) {
    float length = glm::length(m_Input);
    m_Input = length > 1e-5f ? m_Input / length : engine::Vec2(0);
  }
  return speed;
}

float FirstPersonController::CycleSpeed(float speed) const {
  return speed * (m_IsWalking ? 1.0f : m_RunstepLenghten);
}

void FirstPersonController::ProgressStepCycle(float speed) {
  if (Moving() && (m_Input.x != 0 || m_Input.y != 0)) {
    // The cycle grows by real velocity plus nominal speed: walking at 5 with a walk speed of 5
    // adds 10 a second, so an interval of 5 would give a step every half second.
    m_StepCycle += (glm::length(ControllerVelocity()) + CycleSpeed(speed)) * GetWorld().time.fixedDeltaTime;
  }
  if (!(m_StepCycle > m_NextStep)) return;
  // Counted from where the cycle stands now, so an overshoot brings no second step at once. In the
  // air the step is used up too, but stays silent.
  m_NextStep = m_StepCycle + m_StepInterval;
  PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
  if (!Grounded()) return;
  const int count = int(m_FootstepSounds.size());
  if (count == 0) return;
  if (count == 1) {
    PlayClip(m_FootstepSounds[0]);
    return;
  }
  // Any clip but the one at index 0, which is the one played last.
  int n = GetWorld().random.Range(1, count);
  PlayClip(m_FootstepSounds[n]);
  // The played clip goes to index 0, outside the next draw. From A, B, C a draw of 2 plays C and
  // leaves C, B, A, so next comes B or A.
  std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

void FirstPersonController::UpdateCameraPosition(float speed) {
  if (!m_UseHeadBob) return;
  engine::Transform* camera = CameraTransform();
  if (!camera) return;
  engine::Vec3 position;
  if (Moving() && Grounded()) {
    float bobSpeed = glm::length(ControllerVelocity()) + CycleSpeed(speed);
    camera->SetLocalPosition(m_HeadBob.DoHeadBob(bobSpeed, GetWorld().time.fixedDeltaTime));
    position = camera->LocalPosition();
    position.y = camera->LocalPosition().y - m_JumpBob.Offset();
  } else {
    position = camera->LocalPosition();
    // Standing still or in the air, only the height returns to rest, less the dip; x and z stay
    // where the last bob left them.
    position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
  }
  camera->SetLocalPosition(position);
}

void FirstPersonController::PlayJumpSound() { PlayClip(m_JumpSound); }

void FirstPersonController::PlayLandingSound() {
  PlayClip(m_LandSound);
  // Brings the next footstep to 0.5 cycle units after the landing, whatever was left of the
  // interval.
  m_NextStep = m_StepCycle + 0.5f;
}

void FirstPersonController::PlayClip(const engine::AudioClipName& clip) {
  engine::AudioSource* source = m_AudioSource.Get();
  if (!source || clip.empty() || !source->IsActiveAndEnabled()) return;
  source->PlayOneShot(clip);
}

bool FirstPersonController::Grounded() const {
  engine::CharacterController* cc = m_CharacterController.Get();
  // Without a controller the player counts as airborne, so no jump starts and no footstep sounds.
  return cc && cc->IsGrounded();
}

engine::Vec3 FirstPersonController::ControllerVelocity() const {
  engine::CharacterController* cc = m_CharacterController.Get();
  // Zero without a controller also makes Moving false, which stops the step cycle and the bob.
  return cc ? cc->Velocity() : engine::Vec3(0);
}

bool FirstPersonController::Moving() const { return glm::length(ControllerVelocity()) > kStillSpeed; }

engine::Transform* FirstPersonController::CameraTransform() const {
  engine::Camera* camera = m_Camera.Get();
  // Null when there is no camera, so each caller checks before using it.
  return camera ? &camera->GetTransform() : nullptr;
}

}  // namespace game
