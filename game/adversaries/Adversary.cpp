#include "game/adversaries/Adversary.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Catch.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"

#include <array>
#include <string>

namespace game {

namespace {
// The animator's bools, in the order SetAnimate clears them.
constexpr std::array<const char*, 5> kAnimations = {"die", "search", "idle", "attack", "walk"};
}  // namespace

// --- Operations ----------------------------------------------------------------------------

void Adversary::SetAnimate(const std::string& name) {
  if (name == AnimT2) return;
  AnimT2 = name;
  if (engine::Animator* animator = Figure()) {
    for (const char* b : kAnimations) animator->SetBool(b, false);
    animator->SetBool(name, true);
  }
  if (StepSound) StepSound->volume = name == "walk" ? 1.0f : 0.0f;
}

void Adversary::TeleporteT(const engine::Vec3& p) { HaltAt(GetTransform(), navMeshAgent.Get(), p); }

SightRule Adversary::Sight() const {
  SightRule rule;
  rule.coneAngle = AngleSee;
  return rule;
}

// --- Start and the frame -------------------------------------------------------------------

void Adversary::StartShared() {
  // Timers the scene left alone start from the tuning it may have changed.
  if (TimerAttack == kWindUpSeconds) TimerAttack = windUpSeconds;
  if (TimerAttackOfftime == kKnockedOutSeconds) TimerAttackOfftime = knockedOutSeconds;
  StepSound = GetGameObject().GetComponent<engine::AudioSource>();
  navMeshAgent = GetGameObject().GetComponent<engine::NavMeshAgent>();
}

void Adversary::SaveCatchCamera() {
  engine::GameObject* camera = CatchCamera();
  if (!camera) return;
  *names.catchCameraPos = camera->transform.LocalPosition();
  *names.catchCameraRot = camera->transform.LocalEulerAngles();
  camera->SetActive(false);
}

void Adversary::Update() {
  // A paused game holds it where it stands; it still looks and thinks.
  if (VariblesGlobal::PauseGame) TeleporteT(Position());
  LookForPlayer();
  RememberSighting();
  Listen();
  StepState();
  CheckStuck();
}

void Adversary::LookForPlayer() {
  if (!Player) return;
  // Hidden or caught, ghost mode, or lying stunned: nobody is seen.
  if (VariblesGlobal::PlayerHide != 0 || State == kStunned || VariblesGlobal::GameMode < 1) return;
  engine::Vec3 self = Position();
  engine::Vec3 player = Player->transform.Position();
  const SightRule rule = Sight();
  SightRay ray;
  bool seen = SeesPlayer(rule, self, GetTransform().Forward(), player, &ray);
  DrawSight(rule, self, GetTransform().Forward(), ray);
  if (!seen) return;
  *names.seesFlag = 1;
  TimerSee = 0.0f;
  TimerSearch = 0.0f;
  if (engine::Distance(self, player) <= catchDistance && State != kAttack && State != kKnockedOut) {
    State = kAttack;
  }
  Target() = player;
}

void Adversary::RememberSighting() {
  if (*names.seesFlag != 1) return;
  TimerSee += DeltaTime();
  if (TimerSee <= memorySeconds) return;
  // Lost him a second ago: it heads for where he went meanwhile.
  *names.seesFlag = 0;
  if (Player) Target() = Player->transform.Position();
}

void Adversary::StepState() {
  float dt = DeltaTime();
  switch (State) {
    case kWalk:
      StepWalk();
      break;
    case kSearch:
      SetAnimate("search");
      TimerSearch -= dt;
      if (TimerSearch <= 0.0f) SearchEnded();
      break;
    case kStunned:
      TeleporteT(Position());
      SetAnimate("die");
      TimerDie -= dt;
      if (TimerDie <= 0.0f) State = kWalk;
      break;
    case kAttack:
      Attack();
      break;
    case kKnockedOut:
      TimerAttackOfftime -= dt;
      if (TimerAttackOfftime <= 0.0f) Respawn();
      break;
    default:
      break;  // an unknown state does nothing
  }
}

void Adversary::CheckStuck() {
  engine::Vec3 here = Position();
  // A new target is a fresh start: time stood still before it does not count against it, or an
  // alarm or a sighting arriving as the timer runs out would be thrown away before the first step.
  if (Target() != stuckTarget) TimerZastryala = 0.0f;
  stuckTarget = Target();
  if (engine::Distance(*names.PositionOld, here) < stuckMove && State == kWalk) {
    SetAnimate("idle");
    TimerZastryala += DeltaTime();
    if (TimerZastryala > stuckSeconds) {
      TimerZastryala = 0.0f;
      StuckTooLong();
    }
  } else {
    TimerZastryala = 0.0f;
  }
  *names.PositionOld = here;
}

void Adversary::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("bullet")) return;
  if (State == kAttack || State == kKnockedOut) return;  // the catch goes on
  TimerDie = StunSeconds();
  State = kStunned;
}

// --- The catch -----------------------------------------------------------------------------

void Adversary::Attack() {
  VariblesGlobal::PlayerHide = 1;  // nobody sees him from now until he respawns
  VariblesGlobal::BankaEnergyTime = 0.0f;
  TeleporteT(Position());
  if (engine::GameObject* camera = CatchCamera()) camera->SetActive(true);
  SetAnimate("attack");
  TimerAttack -= DeltaTime();
  if (TimerAttack <= 0.0f) Kick();
}

void Adversary::Kick() {
  VariblesGlobal::ActionDropDown = DropAction::Drop;  // he drops what he held
  VariblesGlobal::tCanvasBlood = 1;
  VariblesGlobal::SelectObject = "";
  TimerAttack = windUpSeconds;  // ready for the next catch
  // The blow: the camera (the player's view) flies off sideways.
  KnockCameraAway(CatchCamera(), cameraRoll, VariblesGlobal::SpeedKick);
  State = kKnockedOut;
  engine::World& world = GetWorld();
  PlaySound(world, kickSound);
  PlaySound(world, deathSound);
  Laugh();
}

void Adversary::Respawn() {
  VariblesGlobal::Death += 1;
  VariblesGlobal::tCanvasUpDown = 0;
  VariblesGlobal::PlayerHide = 0;
  ShowDeathCount(skullText.Get());
  RestoreCatchCamera(CatchCamera(), *names.catchCameraPos, *names.catchCameraRot);
  TimerAttackOfftime = knockedOutSeconds;
  VariblesGlobal::tCanvasBlood = 0;
  State = kWalk;
  if (engine::GameObject* camera = CatchCamera()) camera->SetActive(false);
  MovePlayerTo(Player.Get(), spawnPoint.Get());
  TeleporteT(*names.homeAfterCatch);  // back, with the old target
}

// --- Helpers -------------------------------------------------------------------------------

engine::Vec3 Adversary::Position() const { return GetTransform().Position(); }

engine::Animator* Adversary::Figure() {
  if (!figure) figure = GetGameObject().GetComponentInChildren<engine::Animator>();
  return figure.Get();
}

}  // namespace game
