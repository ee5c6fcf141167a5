#pragma once
// Grandpa's dog in chapter 2. At first it trots after grandpa ("GrandPA"), re-targeting him
// each time it catches up; once an adversary has crossed the level's marker
// (`game2_PosGrandPA`) it guards up to four points on its own: two while the shed
// ("doorKeyDark") is locked, all four after, and whatever the player carries can draw it: the
// paddle to "DogPos2", the board to "DogPos3". It sees all round, runs at the player and bites:
// the same knock-out as grandma's catch with its own timings, and while the shed is locked a
// bite restarts the level. Meat put down near it stops everything: it eats for up to a minute,
// and sees nothing meanwhile. A stun-gun hit stops it for five seconds.
//
// The object needs a NavMeshAgent, the footstep AudioSource, a trigger collider for the
// projectile and the dog's figure (its Animator with the dog rig) below it; the level the
// objects "FPSController", "CameraDogPA" (with a Rigidbody), "GrandPA", "gm_meat",
// "doorKeyDark" (a Door), "DogPos0".."DogPos3", "SpawnPoint", "IcoSkullText" and "Canvas".
#include "engine/core/Behaviour.h"
#include "engine/core/Lookup.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/adversaries/Sight.h"
#include "game/player/InfoBox.h"

#include <string>
#include <vector>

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

class DogGrandpa : public engine::Behaviour {
 public:
  // What it is doing: the values of `State`.
  enum StateId : int {
    kGo = 0,          // on its way to PositionGo
    kWait = 1,        // standing at the point it reached
    kStunned = 2,     // knocked over by the stun gun
    kBite = 3,        // the wind-up, its camera showing
    kKnockedOut = 4,  // after the bite, until the player wakes
    kEat = 5,         // at the meat
  };

  static constexpr float kArriveDistance = 2.5f;     // at PositionGo from here on, m
  static constexpr float kBiteDistance = 2.0f;       // a seen player this close is bitten, m
  static constexpr float kWaitSeconds = 5.0f;        // at a guard point
  static constexpr float kStunSeconds = 5.0f;
  static constexpr float kWindUpSeconds = 1.5f;      // TimerAttack's start
  static constexpr float kKnockedOutSeconds = 4.0f;  // TimerAttackOfftime's start
  static constexpr float kMemorySeconds = 4.0f;      // it remembers a sighting this long
  static constexpr float kStuckSeconds = 6.0f;
  static constexpr float kStuckMove = 0.01f;         // less than this per frame is standing, m
  static constexpr float kMeatReach = 7.0f;          // meat this close draws it, m
  static constexpr float kMealSeconds = 60.0f;
  static constexpr float kEatDistance = 2.0f;        // at the meat: it eats, m
  static constexpr float kHintDistance = 10.0f;      // the player this close is told, m
  static constexpr float kTrotSpeed = 3.6f;          // until the first sighting or arrival, m/s
  static constexpr float kRunSpeed = 9.0f;
  static constexpr float kMeatSpeed = 3.0f;          // on its way to the meat
  static constexpr float kCameraRoll = -45.0f;       // the bite tilts its camera, degrees about z
  static constexpr float kKickForce = 40.0f;         // pushes its camera sideways, N for one step
  static constexpr int kRestartScene = 5;            // "level2", from the start

  // Its tuning, bound so a level can change it; the constants above are the defaults.
  float biteDistance = kBiteDistance;
  float stunSeconds = kStunSeconds;
  float memorySeconds = kMemorySeconds;
  float meatReach = kMeatReach;
  float mealSeconds = kMealSeconds;
  float trotSpeed = kTrotSpeed;
  float runSpeed = kRunSpeed;
  float meatSpeed = kMeatSpeed;

  // Found before Start.
  engine::Ref<engine::GameObject> Player;         // "FPSController"
  engine::Ref<engine::GameObject> CameraGrandMA;  // its catch camera "CameraDogPA"
  engine::Ref<engine::GameObject> GrandPA;        // grandpa, whom it follows
  engine::Ref<engine::GameObject> gm_meat;        // the meat the player can put down
  engine::Ref<engine::GameObject> doorKeyDark;    // the shed's door: its Lock picks the points
  std::vector<engine::Ref<engine::GameObject>> guardMarkers;  // "DogPos0".."DogPos3", gone after Start
  // Found when first needed.
  engine::FindOnUse<> spawnPoint;             // "SpawnPoint", where a bitten player wakes
  engine::FindOnUse<engine::Text> skullText;  // "IcoSkullText", the death counter
  engine::Prefab barkSound;
  engine::Prefab deathSound;
  engine::Prefab loadingOverlay;
  InfoBoxChannel messages;
  // The guard points, where the markers "DogPos1".."DogPos0" stood at start.
  engine::Vec3 DogPos1{0.0f}, DogPos2{0.0f}, DogPos3{0.0f}, DogPos0{0.0f};
  engine::Ref<engine::AudioSource> StepSound;     // footsteps on its own object
  engine::Vec3 CameraGrandMApos{0.0f};  // the catch camera's local position at start
  engine::Vec3 CameraGrandMArot{0.0f};  // ... and local Euler angles, degrees
  engine::Vec3 HumanMaPos{0.0f};        // its position at start: where a bite puts it back
  // Where it runs next, and where it stood at the end of the previous frame (one dog a level).
  static inline engine::Vec3 PositionGo{0.0f, 0.0f, 0.0f};
  static inline engine::Vec3 PositionOld{0.0f, 0.0f, 0.0f};
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  std::string AnimT2;  // the animation last applied by SetAnimate; "" before the first
  int State = kGo;
  float TimerSearch = 0.0f;        // seconds left at a reached point
  float TimerDie = 0.0f;           // seconds left stunned
  float TimerZastryala = 0.0f;     // seconds stood still while going
  float TimerAttack = kWindUpSeconds;
  float TimerAttackOfftime = kKnockedOutSeconds;
  float TimerSee = 0.0f;           // seconds since it last saw the player
  float TimerEat = 0.0f;           // seconds of the meal left
  float AngleSee = 210.0f;         // wider than any angle: it sees all round, degrees

  static void Bind(engine::TypeBuilder<DogGrandpa>& t);

  // Shows the animation `name` ("isIdle", "isWalking", "isWalking2", "isAttacking", "isEat",
  // "die"): exactly that bool of its animator is set. Its steps are heard only while it walks
  // or runs. Again the same: nothing.
  void SetAnimate(const std::string& name);
  // Halts it and puts it at `p`: it stands there until the next destination.
  void TeleporteT(const engine::Vec3& p);
  // Runs to PositionGo; within 2.5 of it it has arrived: it waits at a guard point, or follows
  // grandpa on at once.
  void GoDefault();
  // Grandpa's position while it follows him, else a guard point (see the top of this file).
  void GeneratePosition();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  SightRule Sight() const;
  // Whether the shed's door is there and still locked.
  bool ShedLocked() const;

 private:
  void LookForPlayer();
  void RememberSighting();
  void StepState();
  void CheckStuck();
  void SmellMeat();
  void Eat();
  void Bite();
  void Kick();
  void WakePlayer();

  engine::Vec3 Position() const;
  float DeltaTime() const;
  engine::Animator* Figure();

  engine::Ref<engine::Animator> figure;  // the animator on the figure below it
};

}  // namespace game
