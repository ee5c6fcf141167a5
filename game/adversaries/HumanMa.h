#pragma once
// Grandma. She walks the navmesh to one target at a time (`PositionGo`), searches for a few
// seconds when she gets there and picks a new patrol point. When she sees the player she
// heads for him, and once she has lost him for a second, for where he went. Reaching him
// starts the catch: her face camera takes the view, the kick knocks it away and the player
// drops what he held; four seconds later the death is counted and the player wakes at
// "SpawnPoint" while she goes back to where she started. A stun-gun hit ("bullet") lays her
// down for two minutes.
//
// One grandma per level: her target and last position are class-wide, so anything can lure
// her by writing `HumanMa::PositionGo` (a noisy repair, a hiding place).
//
// The object needs a NavMeshAgent, the footstep AudioSource, a trigger collider for the
// stun-gun projectile, the figure (its Animator with the human rig) below it, and the level
// the objects "FPSController", "CameraGrandMA" (with a Rigidbody), "SpawnPoint",
// "IcoSkullText" (a Text) and the scene's patrol points.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "game/adversaries/Sight.h"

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

class HumanMa : public engine::Behaviour {
 public:
  // What she is doing: the values of `State`.
  enum StateId : int {
    kWalk = 0,        // walking to PositionGo
    kSearch = 1,      // looking round at the point she reached
    kStunned = 2,     // lying hit by the stun gun
    kAttack = 3,      // the catch wind-up, her camera showing
    kKnockedOut = 4,  // after the kick, until the player respawns
  };

  static constexpr float kArriveDistance = 2.0f;   // at PositionGo from here on, m
  static constexpr float kCatchDistance = 2.0f;    // a seen player this close is caught, m
  static constexpr float kSearchSeconds = 5.0f;
  static constexpr float kStunSeconds = 120.0f;
  static constexpr float kWindUpSeconds = 1.0f;     // TimerAttack's start
  static constexpr float kKnockedOutSeconds = 4.0f;  // TimerAttackOfftime's start
  static constexpr float kMemorySeconds = 1.0f;     // she remembers a sighting this long
  static constexpr float kStuckSeconds = 6.0f;      // standing still this long while walking
  static constexpr float kStuckMove = 0.01f;        // less than this per frame is standing, m
  static constexpr float kCameraRoll = -45.0f;      // the kick tilts her camera, degrees about z
  static constexpr int kLaughChances = 3;           // she laughs at one kick in this many

  // Found before Start.
  engine::Ref<engine::GameObject> Player;         // "FPSController"
  engine::Ref<engine::GameObject> CameraGrandMA;  // her catch camera; inactive outside a catch
  std::vector<engine::Ref<engine::GameObject>> patrol;  // this scene's patrol points
  // Found when first needed.
  engine::FindOnUse<> spawnPoint;             // "SpawnPoint", where a caught player wakes
  engine::FindOnUse<engine::Text> skullText;  // "IcoSkullText", the death counter
  engine::Prefab kickSound;
  engine::Prefab deathSound;
  engine::Prefab laughSound;
  engine::Ref<engine::AudioSource> StepSound;     // footsteps on her own object
  engine::Vec3 CameraGrandMApos{0.0f};  // the catch camera's local position at start
  engine::Vec3 CameraGrandMArot{0.0f};  // ... and local Euler angles, degrees
  engine::Vec3 HumanMaPos{0.0f};        // her position at start: where a catch puts her back
  // Where she walks next. Not reset when a level starts; zero when the program starts.
  static inline engine::Vec3 PositionGo{0.0f, 0.0f, 0.0f};
  // Her position at the end of the previous frame (stuck test).
  static inline engine::Vec3 PositionOld{0.0f, 0.0f, 0.0f};
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  std::string AnimT2;  // the animation last applied by SetAnimate; "" before the first
  int State = kWalk;
  float TimerSearch = 0.0f;        // seconds left searching
  float TimerDie = 0.0f;           // seconds left stunned
  float TimerZastryala = 0.0f;     // seconds stood still while walking
  float TimerAttack = kWindUpSeconds;
  float TimerAttackOfftime = kKnockedOutSeconds;
  float TimerSee = 0.0f;           // seconds since she last saw the player
  engine::SceneInfo sceneName;     // the scene at start: picks the first target and the patrol
  float AngleSee = 130.0f;         // she sees everything but a cone behind her, degrees

  static void Bind(engine::TypeBuilder<HumanMa>& t);

  // Shows the animation `name` ("walk", "idle", "search", "attack", "die"): exactly that bool
  // of her animator is set. Her steps are heard only while she walks. Again the same: nothing.
  void SetAnimate(const std::string& name);
  // Halts her and puts her at `p`: she stands there until the next destination.
  void TeleporteT(const engine::Vec3& p);
  // Walks to PositionGo; within 2.0 of it she has arrived and starts searching.
  void GoDefault();
  // Draws the next patrol point of this scene into PositionGo (other scenes keep it).
  void GeneratePosition();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Grandma's eyes (her cone is AngleSee).
  SightRule Sight() const;

 private:
  void LookForPlayer();
  void RememberSighting();
  void StepState();
  void CheckStuck();
  void Attack();
  void Kick();
  void Respawn();

  engine::Vec3 Position() const;
  // Where she heads first in this scene: one of its patrol points.
  engine::GameObject* FirstPatrolPoint() const;
  float DeltaTime() const { return GetWorld().time.deltaTime(); }
  engine::Animator* Figure();

  engine::Ref<engine::Animator> figure;  // the animator on the figure below her
};

}  // namespace game
