/*
 * Runs a dog as a state machine that follows grandpa or patrols guard points, chases and bites the
 * player, and breaks off for meat or a stun hit. Each frame a sighting may change State and
 * PositionGo, StepState acts on the result, and the stuck and meat checks follow. GeneratePosition
 * picks a target and GoDefault walks there, so the plain cycle is kGo, kWait, kGo. A bite goes
 * from Bite through Kick to WakePlayer, paced by two timers that are refilled for the next one.
 * The target is class-wide, and the sighting flag and the player's hidden flag are game-wide.
 */
#include "game/adversaries/DogGrandpa.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/adversaries/Catch.h"
#include "game/core/SceneLookup.h"
#include "game/core/VariblesGlobal.h"
#include "game/core/VariblesGlobalText.h"
#include "game/fixtures/Door.h"

#include <array>
#include <iterator>

namespace game {

namespace {

// Its animator's bools, in the order SetAnimate clears them. "die" is cleared first: a dog up
// again after a stun must not keep its fallen pose under the next one.
constexpr std::array<const char*, 6> kAnimations = {"die", "isIdle", "isWalking", "isWalking2", "isAttacking", "isEat"};

constexpr const char* kBarkSound = "sound/soundDogAttack";
constexpr const char* kDeathSound = "sound/deadman";
constexpr const char* kLoadingOverlay = "UI/PanelLoad";
constexpr const char* kLoadingOverlayName = "PanelLoad";

// The guard-point markers, by the draw that picks them.
const std::vector<std::string> kGuardMarkers = {"DogPos0", "DogPos1", "DogPos2", "DogPos3"};

}  // namespace

void DogGrandpa::Bind(engine::TypeBuilder<DogGrandpa>& t) {
  t.Field("Player", &DogGrandpa::Player)
      .Field("CameraGrandMA", &DogGrandpa::CameraGrandMA)
      .Field("GrandPA", &DogGrandpa::GrandPA)
      .Field("gm_meat", &DogGrandpa::gm_meat)
      .Field("doorKeyDark", &DogGrandpa::doorKeyDark)
      .Field("DogPos1", &DogGrandpa::DogPos1)
      .Field("DogPos2", &DogGrandpa::DogPos2)
      .Field("DogPos3", &DogGrandpa::DogPos3)
      .Field("DogPos0", &DogGrandpa::DogPos0)
      .Field("StepSound", &DogGrandpa::StepSound)
      .Field("CameraGrandMApos", &DogGrandpa::CameraGrandMApos)
      .Field("CameraGrandMArot", &DogGrandpa::CameraGrandMArot)
      .Field("HumanMaPos", &DogGrandpa::HumanMaPos)
      .ClassField("PositionGo", &DogGrandpa::PositionGo)
      .ClassField("PositionOld", &DogGrandpa::PositionOld)
      .Field("navMeshAgent", &DogGrandpa::navMeshAgent)
      .Field("AnimT2", &DogGrandpa::AnimT2)
      .Field("State", &DogGrandpa::State)
      .Field("TimerSearch", &DogGrandpa::TimerSearch)
      .Field("TimerDie", &DogGrandpa::TimerDie)
      .Field("TimerZastryala", &DogGrandpa::TimerZastryala)
      .Field("TimerAttack", &DogGrandpa::TimerAttack)
      .Field("TimerAttackOfftime", &DogGrandpa::TimerAttackOfftime)
      .Field("TimerSee", &DogGrandpa::TimerSee)
      .Field("TimerEat", &DogGrandpa::TimerEat)
      .Field("AngleSee", &DogGrandpa::AngleSee)
      .Field("biteDistance", &DogGrandpa::biteDistance, {.min = 0, .unit = "m"})
      .Field("stunSeconds", &DogGrandpa::stunSeconds, {.min = 0, .unit = "s"})
      .Field("memorySeconds", &DogGrandpa::memorySeconds, {.min = 0, .unit = "s"})
      .Field("meatReach", &DogGrandpa::meatReach, {.min = 0, .unit = "m"})
      .Field("mealSeconds", &DogGrandpa::mealSeconds, {.min = 0, .unit = "s"})
      .Field("trotSpeed", &DogGrandpa::trotSpeed, {.min = 0, .unit = "m/s"})
      .Field("runSpeed", &DogGrandpa::runSpeed, {.min = 0, .unit = "m/s"})
      .Field("meatSpeed", &DogGrandpa::meatSpeed, {.min = 0, .unit = "m/s"})
      .Method("GoDefault", &DogGrandpa::GoDefault)
      .Method("GeneratePosition", &DogGrandpa::GeneratePosition)
      .FindsObject("FPSController", &DogGrandpa::Player)
      .FindsObject("CameraDogPA", &DogGrandpa::CameraGrandMA)
      .FindsObject("GrandPA", &DogGrandpa::GrandPA)
      .FindsObject("gm_meat", &DogGrandpa::gm_meat)
      .FindsObject("doorKeyDark", &DogGrandpa::doorKeyDark)
      .FindsObjects(kGuardMarkers, &DogGrandpa::guardMarkers)
      .FindsObject("SpawnPoint", &DogGrandpa::spawnPoint)
      .FindsObject("IcoSkullText", &DogGrandpa::skullText)
      .RequiresTag("PlayerHead")  // what its sight ray must hit
      .UsesResource(kBarkSound, &DogGrandpa::barkSound)
      .UsesResource(kDeathSound, &DogGrandpa::deathSound)
      .UsesResource(kLoadingOverlay, &DogGrandpa::loadingOverlay);
  // Besides the meat hint, this channel supplies the canvas on which WakePlayer puts the loading
  // panel.
  BindInfoBox(t, &DogGrandpa::messages);
}

// --- Operations ----------------------------------------------------------------------------

void DogGrandpa::SetAnimate(const std::string& name) {
  // StepState asks for the same animation frame after frame; this return keeps the bools from
  // being cleared and set again each time.
  if (name == AnimT2) return;
  AnimT2 = name;
  if (engine::Animator* animator = Figure()) {
    for (const char* b : kAnimations) animator->SetBool(b, false);
    animator->SetBool(name, true);
  }
  if (StepSound) StepSound->volume = name == "isWalking" || name == "isWalking2" ? 1.0f : 0.0f;
}

void DogGrandpa::TeleporteT(const engine::Vec3& p) { HaltAt(GetTransform(), navMeshAgent.Get(), p); }

void DogGrandpa::GoDefault() {
  // Exactly 2.5 m counts as arrived; at 2.6 m the destination is set again, which lets a target
  // that moved, such as a running player, be followed.
  if (engine::Distance(Position(), PositionGo) > kArriveDistance) {
    if (navMeshAgent) navMeshAgent->SetDestination(PositionGo);
    return;
  }
  State = kWait;
  // Zero means the dog still follows grandpa; any other value puts it on guard, where it rests 5 s
  // at each point and runs from its first arrival on.
  if (VariblesGlobal::game2_PosGrandPA != 0) {
    TimerSearch = kWaitSeconds;
    if (navMeshAgent) navMeshAgent->speed = runSpeed;
  } else {
    TimerSearch = 0.0f;  // caught up with grandpa: after him again next frame
  }
}

void DogGrandpa::GeneratePosition() {
  SetAnimate("isWalking");
  // While it follows grandpa it ignores the guard points and whatever the player carries.
  if (VariblesGlobal::game2_PosGrandPA == 0) {
    if (GrandPA) PositionGo = GrandPA->transform.Position();
    return;
  }
  // Two points while the shed is locked, four once it is open.
  int r = GetWorld().random.Range(0, ShedLocked() ? 2 : 4);
  // Same order as the markers, since `r` is an index: a locked shed draws 0 or 1, so DogPos0 or
  // DogPos1. The upper bound of the draw must stay exclusive, or 4 would read past the end.
  const engine::Vec3 points[] = {DogPos0, DogPos1, DogPos2, DogPos3};
  PositionGo = points[r];
  // What the player carries draws it: the paddle to the boat, the board to the bridge.
  if (VariblesGlobal::SelectObject == "canoePaddle") PositionGo = DogPos2;
  // These overrides come after the draw and replace it, so a carried item can send the dog to
  // DogPos2 or DogPos3 even while the shed is locked.
  if (VariblesGlobal::SelectObject == "Wood") PositionGo = DogPos3;
}

bool DogGrandpa::ShedLocked() const {
  const Door* door = doorKeyDark ? doorKeyDark->GetComponent<Door>() : nullptr;
  // A missing door, or one without a Door component, counts as open: four guard points, and a bite
  // does not restart the level.
  return door && door->Lock;
}

SightRule DogGrandpa::Sight() const {
  SightRule rule;
  rule.coneAngle = AngleSee;
  return rule;
}

// --- Start and the frame -------------------------------------------------------------------

void DogGrandpa::Start() {
  engine::World& world = GetWorld();
  TimerEat = 0.0f;
  engine::Vec3* points[] = {&DogPos0, &DogPos1, &DogPos2, &DogPos3};
  // Matched by index with kGuardMarkers, so the two lists must keep one order. A marker that is
  // missing leaves its point at the origin.
  for (size_t i = 0; i < guardMarkers.size() && i < std::size(points); ++i) {
    if (guardMarkers[i]) *points[i] = guardMarkers[i]->transform.Position();
  }
  StepSound = GetGameObject().GetComponent<engine::AudioSource>();
  navMeshAgent = GetGameObject().GetComponent<engine::NavMeshAgent>();
  if (navMeshAgent) navMeshAgent->speed = trotSpeed;

  // PositionGo is static and outlives a scene reload, so it is set afresh here; otherwise the dog
  // would set off for the last target of the previous run.
  if (GrandPA) PositionGo = GrandPA->transform.Position();
  HumanMaPos = Position();
  SetAnimate("isWalking");

  if (CameraGrandMA) {
    // The pose must be saved before the first bite, because the kick tilts and throws the camera
    // and WakePlayer puts it back from these two values.
    CameraGrandMApos = CameraGrandMA->transform.LocalPosition();
    CameraGrandMArot = CameraGrandMA->transform.LocalEulerAngles();
    CameraGrandMA->SetActive(false);
  }
  // The markers have served: only their positions are kept.
  for (engine::Ref<engine::GameObject>& marker : guardMarkers) {
    if (marker) world.Destroy(marker.Get());
  }
}

void DogGrandpa::Update() {
  // The opening flight holds it where it stands; it still looks and thinks.
  if (VariblesGlobal::PauseGame) TeleporteT(Position());
  // The order matters: looking comes before StepState, so a bite begins in the frame the player is
  // seen, and the meat check comes last, so a meal it starts is first acted on by StepState in the
  // next frame.
  LookForPlayer();
  RememberSighting();
  StepState();
  CheckStuck();
  SmellMeat();
}

void DogGrandpa::LookForPlayer() {
  if (!Player) return;
  // Stunned or eating it notices nothing; nor does anyone see a hidden or caught player, or
  // anyone in ghost mode.
  if (State == kStunned || State == kEat) return;
  if (VariblesGlobal::PlayerHide != 0 || VariblesGlobal::GameMode < 1) return;
  engine::Vec3 self = Position();
  engine::Vec3 player = Player->transform.Position();
  const SightRule rule = Sight();
  SightRay ray;
  bool seen = SeesPlayer(rule, self, GetTransform().Forward(), player, &ray);
  DrawSight(rule, self, GetTransform().Forward(), ray);
  if (!seen) return;
  // The dog keeps this speed after losing the player; a meal is what slows it again.
  if (navMeshAgent) navMeshAgent->speed = runSpeed;
  VariblesGlobal::DogSee = 1;
  TimerSee = 0.0f;
  // Ends a wait at once: StepState finds the timer used up in this same frame and returns to kGo.
  TimerSearch = 0.0f;
  // The state test keeps a bite in progress from starting over and barking again.
  if (engine::Distance(self, player) <= biteDistance && State != kBite && State != kKnockedOut) {
    State = kBite;
    PlaySound(GetWorld(), barkSound);
  }
  PositionGo = player;
}

void DogGrandpa::RememberSighting() {
  if (VariblesGlobal::DogSee != 1) return;
  // A sighting in this frame has just reset the timer to zero, so it passes memorySeconds only
  // after an unbroken stretch without seeing him. Until then PositionGo stays where he was last
  // seen.
  TimerSee += DeltaTime();
  if (TimerSee <= memorySeconds) return;
  // Lost him four seconds ago: it runs to where he went meanwhile.
  VariblesGlobal::DogSee = 0;
  if (Player) PositionGo = Player->transform.Position();
}

void DogGrandpa::StepState() {
  float dt = DeltaTime();
  switch (State) {
    case kGo:
      SetAnimate("isWalking");
      GoDefault();
      break;
    case kWait:
      SetAnimate("isIdle");
      TimerSearch -= dt;
      if (TimerSearch <= 0.0f) {
        GeneratePosition();
        State = kGo;
      }
      break;
    case kStunned:
      // Pinned anew each frame, so a destination set before the hit cannot drag the fallen dog
      // along.
      TeleporteT(Position());
      SetAnimate("die");
      TimerDie -= dt;
      if (TimerDie <= 0.0f) State = kGo;
      break;
    case kBite:
      Bite();
      break;
    case kKnockedOut:
      TimerAttackOfftime -= dt;
      if (TimerAttackOfftime <= 0.0f) WakePlayer();
      break;
    case kEat:
      Eat();
      break;
    default:
      break;  // an unknown state does nothing
  }
}

void DogGrandpa::CheckStuck() {
  engine::Vec3 here = Position();
  // The limit is per frame, not per second: at 60 frames a second, 0.01 m means anything slower
  // than about 0.6 m/s counts as standing. Only kGo is checked, since the other states stand still
  // on purpose.
  if (engine::Distance(PositionOld, here) < kStuckMove && State == kGo) {
    SetAnimate("isIdle");
    TimerZastryala += DeltaTime();
    if (TimerZastryala > kStuckSeconds) {
      TimerZastryala = 0.0f;
      // A new target is the way out: another draw of a guard point, or grandpa's present position
      // while following him.
      GeneratePosition();
    }
  } else {
    TimerZastryala = 0.0f;
  }
  PositionOld = here;
}

void DogGrandpa::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag("bullet")) return;
  if (State == kBite || State == kKnockedOut) return;  // the bite goes on
  // Set, not added: a second hit during a stun starts the full time again.
  TimerDie = stunSeconds;
  State = kStunned;
}

// --- The meat ------------------------------------------------------------------------------

void DogGrandpa::SmellMeat() {
  if (!gm_meat) return;
  float m = engine::Distance(Position(), gm_meat->transform.Position());
  if (m > meatReach) {
    TimerEat = 0.0f;  // taken away: an eating dog stops next frame
    return;
  }
  // A dog already eating returns here, so its timer runs down instead of being refilled each
  // frame, and the hint below is shown once per meal.
  if (State == kBite || State == kKnockedOut || State == kEat) return;
  if (navMeshAgent) navMeshAgent->speed = meatSpeed;
  // The meal time includes the way to the meat: from 7 m off, the 5 m to eating distance take
  // about 1.7 s of the 60 at 3 m/s.
  TimerEat = mealSeconds;
  State = kEat;
  if (Player && engine::Distance(Position(), Player->transform.Position()) <= kHintDistance) {
    ShowMessage(GetWorld(), messages, VariblesGlobalText::Text51);
  }
}

void DogGrandpa::Eat() {
  TimerEat -= DeltaTime();
  if (TimerEat > 0.0f) {
    if (!gm_meat) return;
    engine::Vec3 meat = gm_meat->transform.Position();
    if (navMeshAgent) navMeshAgent->SetDestination(meat);
    if (engine::Distance(Position(), meat) <= kEatDistance) SetAnimate("isEat");
    return;
  }
  // The meal is over (or the meat went away): what is left goes back where it was found.
  if (navMeshAgent) navMeshAgent->speed = runSpeed;
  // The meat must move before SmellMeat runs later in this frame; left in reach, it would start
  // the next meal at once.
  if (gm_meat) gm_meat->transform.SetPosition(VariblesGlobal::game2_meatCoor);
  State = kGo;
}

// --- The bite ------------------------------------------------------------------------------

void DogGrandpa::Bite() {
  VariblesGlobal::PlayerHide = 1;  // nobody sees him from now until he wakes
  VariblesGlobal::tCanvasBlood = 1;
  VariblesGlobal::BankaEnergyTime = 0.0f;
  TeleporteT(Position());
  if (CameraGrandMA) CameraGrandMA->SetActive(true);
  // The wind-up: called each frame in kBite, this counts 1.5 s down while the dog is held in
  // place, then falls through to the kick.
  TimerAttack -= DeltaTime();
  if (TimerAttack > 0.0f) {
    SetAnimate("isAttacking");
    return;
  }
  Kick();
}

void DogGrandpa::Kick() {
  VariblesGlobal::ActionDropDown = DropAction::Drop;  // he drops what he held
  VariblesGlobal::SelectObject = "";
  KnockCameraAway(CameraGrandMA.Get(), kCameraRoll, kKickForce);
  TimerAttack = kWindUpSeconds;  // ready for the next bite
  // From here StepState counts TimerAttackOfftime, 4 s by default, before WakePlayer runs. Trigger
  // hits and meat are ignored until then.
  State = kKnockedOut;
  PlaySound(GetWorld(), deathSound);
  SetAnimate("isIdle");
}

void DogGrandpa::WakePlayer() {
  engine::World& world = GetWorld();
  // Counted before the shed is checked, so a bite that restarts the level adds a death too.
  VariblesGlobal::Death += 1;
  VariblesGlobal::tCanvasUpDown = 0;
  VariblesGlobal::PlayerHide = 0;
  ShowDeathCount(skullText.Get());
  RestoreCatchCamera(CameraGrandMA.Get(), CameraGrandMApos, CameraGrandMArot);
  TimerAttackOfftime = kKnockedOutSeconds;
  VariblesGlobal::tCanvasBlood = 0;
  // The sighting that led to the bite left TimerSearch at zero, so this wait ends in the next
  // frame and a new target is chosen.
  State = kWait;
  if (CameraGrandMA) CameraGrandMA->SetActive(false);
  if (ShedLocked()) {
    // Bitten before the shed was opened: the chapter starts again.
    CreatePanel(world, loadingOverlay, kLoadingOverlayName, messages.canvas.Get());
    world.LoadScene(kRestartScene);
    return;
  }
  MovePlayerTo(Player.Get(), spawnPoint.Get());
  // Back to its starting place, so the dog is not left standing where it bit.
  TeleporteT(HumanMaPos);
}

// --- Helpers -------------------------------------------------------------------------------

engine::Vec3 DogGrandpa::Position() const { return GetTransform().Position(); }

float DogGrandpa::DeltaTime() const { return GetWorld().time.deltaTime(); }

engine::Animator* DogGrandpa::Figure() {
  // Looked up on first use and kept; while none is found, each call searches again.
  if (!figure) figure = GetGameObject().GetComponentInChildren<engine::Animator>();
  return figure.Get();
}

}  // namespace game
