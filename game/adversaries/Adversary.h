#pragma once
// What grandma and grandpa share: a figure walking the navmesh to one target at a time, that
// notices the player by line of sight, remembers a sighting for a second, lies stunned after a
// stun-gun hit ("bullet"), and catches a player it reaches: its face camera takes the view, the
// kick knocks it away and the player drops what he held; four seconds later the death is
// counted and the player wakes at "SpawnPoint" while the adversary goes back where a catch puts
// it. Each adversary states what differs: its names (class-wide target, sighting flag, catch
// camera, where it goes back to), its stun, its laugh, and what it does when it walks, when a
// search ends and when it has stood stuck too long.
//
// The frame, in this order: a paused game holds it where it stands; it looks for the player,
// keeps its sighting memory, listens for what else may send it (grandpa's alarm), steps its
// state, and checks whether it is stuck.
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/adversaries/Sight.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class Text;
}  // namespace engine

namespace game {

class Adversary : public engine::Behaviour {
 public:
  // What it is doing: the values of `State`.
  enum StateId : int {
    kWalk = 0,        // walking to PositionGo (grandpa: or standing at his post)
    kSearch = 1,      // looking round at the point it reached
    kStunned = 2,     // lying hit by the stun gun
    kAttack = 3,      // the catch wind-up, its camera showing
    kKnockedOut = 4,  // after the kick, until the player respawns
  };

  static constexpr float kArriveDistance = 2.0f;   // at PositionGo from here on, m
  static constexpr float kCatchDistance = 2.0f;    // a seen player this close is caught, m
  static constexpr float kSearchSeconds = 5.0f;
  static constexpr float kWindUpSeconds = 1.0f;     // TimerAttack's start
  static constexpr float kKnockedOutSeconds = 4.0f;  // TimerAttackOfftime's start
  static constexpr float kMemorySeconds = 1.0f;     // a sighting is remembered this long
  static constexpr float kStuckSeconds = 6.0f;      // standing still this long while walking
  static constexpr float kStuckMove = 0.01f;        // less than this per frame is standing, m
  static constexpr float kCameraRoll = -45.0f;      // the kick tilts the camera, degrees about z

  // Tuning, bound: a scene or a script may change it within its limits; the defaults are the
  // values above.
  float arriveDistance = kArriveDistance;
  float catchDistance = kCatchDistance;
  float searchSeconds = kSearchSeconds;
  float windUpSeconds = kWindUpSeconds;
  float knockedOutSeconds = kKnockedOutSeconds;
  float memorySeconds = kMemorySeconds;
  float stuckSeconds = kStuckSeconds;
  float stuckMove = kStuckMove;
  float cameraRoll = kCameraRoll;

  // Found before Start.
  engine::Ref<engine::GameObject> Player;  // "FPSController"
  // Found when first needed.
  engine::FindOnUse<> spawnPoint;             // "SpawnPoint", where a caught player wakes
  engine::FindOnUse<engine::Text> skullText;  // "IcoSkullText", the death counter
  engine::Prefab kickSound;
  engine::Prefab deathSound;
  engine::Ref<engine::AudioSource> StepSound;  // footsteps on its own object
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  std::string AnimT2;  // the animation last applied by SetAnimate; "" before the first
  int State = kWalk;
  float TimerSearch = 0.0f;     // seconds left searching
  float TimerDie = 0.0f;        // seconds left stunned
  float TimerZastryala = 0.0f;  // seconds stood still while walking
  float TimerAttack = kWindUpSeconds;
  float TimerAttackOfftime = kKnockedOutSeconds;
  float TimerSee = 0.0f;        // seconds since it last saw the player
  float AngleSee;               // it sees everything but a cone behind it, degrees

  // Shows the animation `name` ("walk", "idle", "search", "attack", "die"): exactly that bool
  // of its animator is set. Its steps are heard only while it walks. Again the same: nothing.
  void SetAnimate(const std::string& name);
  // Halts it and puts it at `p`: it stands there until the next destination.
  void TeleporteT(const engine::Vec3& p);
  // Walks to PositionGo, or settles when it is there.
  virtual void GoDefault() = 0;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Its eyes (its cone is AngleSee).
  SightRule Sight() const;

 protected:
  // The members an adversary keeps under its own names.
  struct Names {
    engine::Vec3* PositionGo;   // class-wide target
    engine::Vec3* PositionOld;  // class-wide position at the end of the previous frame
    int* seesFlag;              // VariblesGlobal::MaSee or PaSee
    engine::Ref<engine::GameObject>* catchCamera;
    engine::Vec3* catchCameraPos;  // its local position at start
    engine::Vec3* catchCameraRot;  // ... and local Euler angles
    engine::Vec3* homeAfterCatch;  // where a catch puts it back
  };

  Adversary(const Names& names, float angleSee) : AngleSee(angleSee), names(names) {}

  // Steps of Start: the agent and the footsteps on its own object; the catch camera's local
  // placement saved and the camera hidden.
  void StartShared();
  void SaveCatchCamera();

  // State 0, each frame.
  virtual void StepWalk() = 0;
  // A search ran out (state 1 → 0).
  virtual void SearchEnded() = 0;
  // It stood still for more than 6 s while walking.
  virtual void StuckTooLong() = 0;
  // What else may send it somewhere, heard each frame after the sighting memory.
  virtual void Listen() {}
  // Seconds a stun-gun hit lays it down.
  virtual float StunSeconds() const = 0;
  // The laugh after a kick, if any.
  virtual void Laugh() = 0;

  engine::Vec3 Position() const;
  engine::Vec3& Target() { return *names.PositionGo; }
  engine::GameObject* CatchCamera() const { return names.catchCamera->Get(); }
  float DeltaTime() const { return GetWorld().time.deltaTime(); }

 private:
  void LookForPlayer();
  void RememberSighting();
  void StepState();
  void CheckStuck();
  void Attack();
  void Kick();
  void Respawn();
  engine::Animator* Figure();

  const Names names;
  engine::Ref<engine::Animator> figure;  // the animator on the figure below it
  engine::Vec3 stuckTarget{0.0f};        // the target TimerZastryala counts against
};

// The fields, lookups and sounds both adversaries show under the same names (the caller
// includes the engine headers of the component types named here).
template <class T>
void BindAdversary(engine::TypeBuilder<T>& t) {
  using A = Adversary;
  t.Field("Player", static_cast<engine::Ref<engine::GameObject> T::*>(&A::Player))
      .Field("StepSound", static_cast<engine::Ref<engine::AudioSource> T::*>(&A::StepSound))
      .Field("navMeshAgent", static_cast<engine::Ref<engine::NavMeshAgent> T::*>(&A::navMeshAgent))
      .Field("AnimT2", static_cast<std::string T::*>(&A::AnimT2))
      .Field("State", static_cast<int T::*>(&A::State))
      .Field("TimerSearch", static_cast<float T::*>(&A::TimerSearch))
      .Field("TimerDie", static_cast<float T::*>(&A::TimerDie))
      .Field("TimerZastryala", static_cast<float T::*>(&A::TimerZastryala))
      .Field("TimerAttack", static_cast<float T::*>(&A::TimerAttack))
      .Field("TimerAttackOfftime", static_cast<float T::*>(&A::TimerAttackOfftime))
      .Field("TimerSee", static_cast<float T::*>(&A::TimerSee))
      .Field("AngleSee", &A::AngleSee, {.min = 0, .max = 360, .unit = "degrees"})
      .Field("arriveDistance", &A::arriveDistance, {.min = 0, .unit = "m"})
      .Field("catchDistance", &A::catchDistance, {.min = 0, .unit = "m"})
      .Field("searchSeconds", &A::searchSeconds, {.min = 0, .unit = "s"})
      .Field("windUpSeconds", &A::windUpSeconds, {.min = 0, .unit = "s"})
      .Field("knockedOutSeconds", &A::knockedOutSeconds, {.min = 0, .unit = "s"})
      .Field("memorySeconds", &A::memorySeconds, {.min = 0, .unit = "s"})
      .Field("stuckSeconds", &A::stuckSeconds, {.min = 0, .unit = "s"})
      .Field("stuckMove", &A::stuckMove, {.min = 0, .unit = "m per frame"})
      .Field("cameraRoll", &A::cameraRoll, {.min = -180, .max = 180, .unit = "degrees about z"})
      .FindsObject("FPSController", static_cast<engine::Ref<engine::GameObject> T::*>(&A::Player))
      .FindsObject("SpawnPoint", static_cast<engine::FindOnUse<> T::*>(&A::spawnPoint))
      .FindsObject("IcoSkullText", static_cast<engine::FindOnUse<engine::Text> T::*>(&A::skullText))
      .RequiresTag("PlayerHead")  // what its sight ray must hit
      .UsesResource("sound/kickSound", static_cast<engine::Prefab T::*>(&A::kickSound))
      .UsesResource("sound/deadman", static_cast<engine::Prefab T::*>(&A::deathSound));
}

}  // namespace game
