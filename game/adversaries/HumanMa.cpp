#include "game/adversaries/HumanMa.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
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

constexpr const char* kChapter1 = "level1";
constexpr const char* kChapter2 = "level2";

// Each scene's patrol points, by the random draw that picks them.
const std::vector<std::string> kLevel1Points = {"table45", "ChairMainRoom", "pumpkin371",
                                                "kitchenFridge", "sideTable_4"};
const std::vector<std::string> kLevel2Points = {"campfireStones", "treeStump1", "Stairs758",
                                                "treeStump2"};
// Where she heads first in each chapter.
constexpr const char* kLevel1Start = "table45";
constexpr const char* kLevel2Start = "Stairs758";

// Her animator's bools, in the order SetAnimate clears them.
constexpr std::array<const char*, 5> kAnimations = {"die", "search", "idle", "attack", "walk"};

constexpr const char* kKickSound = "sound/kickSound";
constexpr const char* kDeathSound = "sound/deadman";
constexpr const char* kLaughSound = "soundHuman/SoundGrannyLaught2";

}  // namespace

void HumanMa::Bind(engine::TypeBuilder<HumanMa>& t) {
  t.Field("Player", &HumanMa::Player)
      .Field("CameraGrandMA", &HumanMa::CameraGrandMA)
      .Field("StepSound", &HumanMa::StepSound)
      .Field("CameraGrandMApos", &HumanMa::CameraGrandMApos)
      .Field("CameraGrandMArot", &HumanMa::CameraGrandMArot)
      .Field("HumanMaPos", &HumanMa::HumanMaPos)
      .ClassField("PositionGo", &HumanMa::PositionGo)
      .ClassField("PositionOld", &HumanMa::PositionOld)
      .Field("navMeshAgent", &HumanMa::navMeshAgent)
      .Field("AnimT2", &HumanMa::AnimT2)
      .Field("State", &HumanMa::State)
      .Field("TimerSearch", &HumanMa::TimerSearch)
      .Field("TimerDie", &HumanMa::TimerDie)
      .Field("TimerZastryala", &HumanMa::TimerZastryala)
      .Field("TimerAttack", &HumanMa::TimerAttack)
      .Field("TimerAttackOfftime", &HumanMa::TimerAttackOfftime)
      .Field("TimerSee", &HumanMa::TimerSee)
      .Field("AngleSee", &HumanMa::AngleSee)
      .Method("GoDefault", &HumanMa::GoDefault)
      .Method("GeneratePosition", &HumanMa::GeneratePosition)
      .FindsObject("FPSController", &HumanMa::Player)
      .FindsObject("CameraGrandMA", &HumanMa::CameraGrandMA)
      .FindsObject("SpawnPoint", &HumanMa::spawnPoint)
      .FindsObject("IcoSkullText", &HumanMa::skullText)
      .FindsObjects(kLevel1Points, &HumanMa::patrol, kChapter1)
      .FindsObjects(kLevel2Points, &HumanMa::patrol, kChapter2)
      .RequiresTag("PlayerHead")  // what her sight ray must hit
      .UsesResource(kKickSound, &HumanMa::kickSound)
      .UsesResource(kDeathSound, &HumanMa::deathSound)
      .UsesResource(kLaughSound, &HumanMa::laughSound);
}

// --- Operations ----------------------------------------------------------------------------

void HumanMa::SetAnimate(const std::string& name) {
  if (name == AnimT2) return;
  AnimT2 = name;
  if (engine::Animator* animator = Figure()) {
    for (const char* b : kAnimations) animator->SetBool(b, false);
    animator->SetBool(name, true);
  }
  if (StepSound) StepSound->volume = name == "walk" ? 1.0f : 0.0f;
}

void HumanMa::TeleporteT(const engine::Vec3& p) { HaltAt(GetTransform(), navMeshAgent.Get(), p); }

void HumanMa::GoDefault() {
  if (engine::Distance(Position(), PositionGo) > kArriveDistance) {
    if (navMeshAgent) navMeshAgent->SetDestination(PositionGo);
    return;
  }
  State = kSearch;
  TimerSearch = kSearchSeconds;
}

void HumanMa::GeneratePosition() {
  SetAnimate("walk");
  if (patrol.empty()) return;  // no patrol here: the target stays
  int r = GetWorld().random.Range(0, int(patrol.size()));
  if (engine::GameObject* point = patrol[size_t(r)].Get()) PositionGo = point->transform.Position();
}

SightRule HumanMa::Sight() const {
  SightRule rule;
  rule.coneAngle = AngleSee;
  return rule;
}

// --- Start and the frame -------------------------------------------------------------------

void HumanMa::Start() {
  sceneName = GetWorld().ActiveScene();
  StepSound = GetGameObject().GetComponent<engine::AudioSource>();
  navMeshAgent = GetGameObject().GetComponent<engine::NavMeshAgent>();

  if (engine::GameObject* point = FirstPatrolPoint()) PositionGo = point->transform.Position();

  HumanMaPos = Position();
  SetAnimate("walk");

  if (CameraGrandMA) {
    CameraGrandMApos = CameraGrandMA->transform.LocalPosition();
    CameraGrandMArot = CameraGrandMA->transform.LocalEulerAngles();
    CameraGrandMA->SetActive(false);
  }
}

void HumanMa::Update() {
  // A paused game holds her where she stands; she still looks and thinks.
  if (VariblesGlobal::PauseGame) TeleporteT(Position());
  LookForPlayer();
  RememberSighting();
  StepState();
  CheckStuck();
}

void HumanMa::LookForPlayer() {
  if (!Player) return;
  // Hidden or caught, ghost mode, or lying stunned: nobody is seen.
  if (VariblesGlobal::PlayerHide != 0 || State == kStunned || VariblesGlobal::GameMode < 1) return;
  engine::Vec3 self = Position();
  engine::Vec3 player = Player->transform.Position();
  if (!SeesPlayer(Sight(), self, GetTransform().Forward(), player)) return;
  VariblesGlobal::MaSee = 1;
  TimerSee = 0.0f;
  TimerSearch = 0.0f;
  if (engine::Distance(self, player) <= kCatchDistance && State != kAttack && State != kKnockedOut) {
    State = kAttack;
  }
  PositionGo = player;
}

void HumanMa::RememberSighting() {
  if (VariblesGlobal::MaSee != 1) return;
  TimerSee += DeltaTime();
  if (TimerSee <= kMemorySeconds) return;
  // Lost him a second ago: she heads for where he went meanwhile.
  VariblesGlobal::MaSee = 0;
  if (Player) PositionGo = Player->transform.Position();
}

void HumanMa::StepState() {
  float dt = DeltaTime();
  switch (State) {
    case kWalk:
      SetAnimate("walk");
      GoDefault();
      break;
    case kSearch:
      SetAnimate("search");
      TimerSearch -= dt;
      if (TimerSearch <= 0.0f) {
        GeneratePosition();
        State = kWalk;
      }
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

void HumanMa::CheckStuck() {
  engine::Vec3 here = Position();
  if (engine::Distance(PositionOld, here) < kStuckMove && State == kWalk) {
    SetAnimate("idle");
    TimerZastryala += DeltaTime();
    if (TimerZastryala > kStuckSeconds) {
      TimerZastryala = 0.0f;
      GeneratePosition();
    }
  } else {
    TimerZastryala = 0.0f;
  }
  PositionOld = here;
}

void HumanMa::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("bullet")) return;
  if (State == kAttack || State == kKnockedOut) return;  // the catch goes on
  TimerDie = kStunSeconds;
  State = kStunned;
}

// --- The catch -----------------------------------------------------------------------------

void HumanMa::Attack() {
  VariblesGlobal::PlayerHide = 1;  // nobody sees him from now until he respawns
  VariblesGlobal::BankaEnergyTime = 0.0f;
  TeleporteT(Position());
  if (CameraGrandMA) CameraGrandMA->SetActive(true);
  SetAnimate("attack");
  TimerAttack -= DeltaTime();
  if (TimerAttack <= 0.0f) Kick();
}

void HumanMa::Kick() {
  VariblesGlobal::ActionDropDown = DropAction::Drop;  // he drops what he held
  VariblesGlobal::tCanvasBlood = 1;
  VariblesGlobal::SelectObject = "";
  TimerAttack = kWindUpSeconds;  // ready for the next catch
  // The blow: her camera (the player's view) flies off sideways.
  KnockCameraAway(CameraGrandMA.Get(), kCameraRoll, VariblesGlobal::SpeedKick);
  State = kKnockedOut;
  engine::World& world = GetWorld();
  PlaySound(world, kickSound);
  PlaySound(world, deathSound);
  if (world.random.Range(0, kLaughChances) == 0) PlaySound(world, laughSound);
}

void HumanMa::Respawn() {
  VariblesGlobal::Death += 1;
  VariblesGlobal::tCanvasUpDown = 0;
  VariblesGlobal::PlayerHide = 0;
  ShowDeathCount(skullText.Get());
  RestoreCatchCamera(CameraGrandMA.Get(), CameraGrandMApos, CameraGrandMArot);
  TimerAttackOfftime = kKnockedOutSeconds;
  VariblesGlobal::tCanvasBlood = 0;
  State = kWalk;
  if (CameraGrandMA) CameraGrandMA->SetActive(false);
  MovePlayerTo(Player.Get(), spawnPoint.Get());
  TeleporteT(HumanMaPos);  // back where she started, with her old target
}

// --- Helpers -------------------------------------------------------------------------------

engine::Vec3 HumanMa::Position() const { return GetTransform().Position(); }

engine::GameObject* HumanMa::FirstPatrolPoint() const {
  const std::vector<std::string>* names = sceneName.name == kChapter1   ? &kLevel1Points
                                          : sceneName.name == kChapter2 ? &kLevel2Points
                                                                        : nullptr;
  const char* first = sceneName.name == kChapter1 ? kLevel1Start : kLevel2Start;
  if (!names) return nullptr;
  for (size_t i = 0; i < names->size() && i < patrol.size(); ++i) {
    if ((*names)[i] == first) return patrol[i].Get();
  }
  return nullptr;
}

engine::Animator* HumanMa::Figure() {
  if (!figure) figure = GetGameObject().GetComponentInChildren<engine::Animator>();
  return figure.Get();
}

}  // namespace game
