/*
 * Plays a timed camera cutscene as a stage machine. Each Update moves the held position CamPos,
 * turns the view, advances the stage clock, runs the current stage and last of all places the
 * view. The stages steer the view indirectly by moving the look-at point, and stage 9 signals the
 * other actor through its class-wide Action. From stage 10 CamPos is no longer applied, which
 * leaves the position to the rigid body.
 */
#include "game/adversaries/chapter1granny1.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/adversaries/chapter1granny1granny.h"
#include "game/core/SceneLookup.h"

namespace game {

namespace {
constexpr const char* kKickSound = "sound/kickSound";
constexpr const char* kLaughSound = "soundHuman/SoundGrannyLaught2";
constexpr const char* kDeathSound = "sound/deadman";
constexpr const char* kDeathPanel = "UI/PanelDeath";
}  // namespace

void chapter1granny1::Bind(engine::TypeBuilder<chapter1granny1>& t) {
  t.Field("CamPos", &chapter1granny1::CamPos)
      .Field("LookPos", &chapter1granny1::LookPos)
      .Field("TimerLook", &chapter1granny1::TimerLook)
      .Field("TimerMove", &chapter1granny1::TimerMove)
      .Field("StateLook", &chapter1granny1::StateLook)
      .Field("StateAddForce", &chapter1granny1::StateAddForce)
      .Field("StateDeath", &chapter1granny1::StateDeath)
      .FindsObject("LookCamera1", &chapter1granny1::LookCamera1)
      .FindsObject("Canvas", &chapter1granny1::canvas)
      .UsesResource(kKickSound, &chapter1granny1::kickSound)
      .UsesResource(kLaughSound, &chapter1granny1::laughSound)
      .UsesResource(kDeathSound, &chapter1granny1::deathSound)
      .UsesResource(kDeathPanel, &chapter1granny1::deathPanel);
}

void chapter1granny1::Start() {
  CamPos = GetTransform().Position();
  // LookPos is the running total that MoveLookPoint adds to, so it must start from where the
  // object was placed or the first stage would make it jump.
  if (LookCamera1) LookPos = LookCamera1->transform.Position();
  Drag = GetGameObject().GetComponent<engine::AudioSource>();
}

void chapter1granny1::Update() {
  const float dt = GetWorld().time.deltaTime();
  engine::Transform& view = GetTransform();

  // The drag along the ground.
  TimerMove -= dt;
  if (TimerMove > 0) CamPos.x += kDragSpeed * dt;

  // Uses the look-at point and view position left by the previous frame, since both are updated
  // further down.
  if (LookCamera1) view.LookAt(LookCamera1->transform);

  // The stage clock: one stage at most per frame; what is left of a long frame is dropped.
  if (StateLook < kStages) {
    size_t stage = size_t(StateLook);
    // Because a long frame cannot skip a stage, one-time actions such as the kick still happen. A
    // stage with no entry in TimerLook lasts a single frame.
    if (stage < TimerLook.size()) TimerLook[stage] -= dt;
    if (stage >= TimerLook.size() || TimerLook[stage] < 0) StateLook += 1;
  }

  RunStage(dt);

  if (StateLook <= kLastPlacedStage) view.SetPosition(CamPos);
}

void chapter1granny1::RunStage(float dt) {
  switch (StateLook) {
    // Speeds are per second. In stage 0 the point keeps pace with the dragged view at 2 along x;
    // in stage 1 it gains 1 per second, about 3 over the stage; in stage 3 it falls back by about
    // 1.2.
    case 0: MoveLookPoint({2.0f, 0, 0}, dt); break;
    case 1: MoveLookPoint({3.0f, 0, 0}, dt); break;
    case 2: MoveLookPoint({2.0f, 0, -0.15f}, dt); break;
    case 3: MoveLookPoint({1.6f, 0, 0.3f}, dt); break;
    case 4: MoveLookPoint({2.0f, 0, -0.15f}, dt); break;
    case 6:
      if (Drag) Drag->volume = 0.0f;
      MoveLookPoint({0, -1.2f, -5.0f}, dt);
      break;
    case 7:
      MoveLookPoint({7.0f, 0.003f, 6.2f}, dt);
      // Raises the view by about 0.88 over the 1.1 seconds of this stage; the placement at the end
      // of Update applies it in the same frame.
      CamPos.y += 0.8f * dt;
      break;
    case 9: chapter1granny1granny::Action = 1; break;
    case 10:
      // The stage lasts many frames, so the flag limits the force and sounds to the first one.
      if (StateAddForce == 0) KnockOver();
      break;
    case 12:
      if (StateDeath == 0) OpenDeathPanel();
      break;
    default: break;  // 5, 8, 11: nothing; 13: finished
  }
}

void chapter1granny1::MoveLookPoint(const engine::Vec3& speed, float dt) {
  LookPos += speed * dt;
  if (LookCamera1) LookCamera1->transform.SetPosition(LookPos);
}

void chapter1granny1::KnockOver() {
  StateAddForce = 1;
  engine::World& world = GetWorld();
  PlaySound(world, kickSound);
  PlaySound(world, laughSound);
  auto* body = GetGameObject().GetComponent<engine::Rigidbody>();
  if (!body) body = GetGameObject().AddComponent<engine::Rigidbody>();
  // Must come before the force, because a kinematic body does not respond to forces.
  body->isKinematic = false;
  body->AddForce(GetTransform().Right() * kKickForce, engine::ForceMode::Force);
}

void chapter1granny1::OpenDeathPanel() {
  StateDeath = 1;
  engine::World& world = GetWorld();
  PlaySound(world, deathSound);
  CreatePanel(world, deathPanel, "mPanelDead", canvas.Get());
}

}  // namespace game
