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
#include "game/adversaries/Adversary.h"

#include <vector>

namespace game {

class HumanMa : public Adversary {
 public:
  static constexpr float kStunSeconds = 120.0f;
  static constexpr int kLaughChances = 3;  // she laughs at one kick in this many
  // Tuning, bound; the defaults are the values above.
  float stunSeconds = kStunSeconds;
  int laughChances = kLaughChances;

  // Found before Start.
  engine::Ref<engine::GameObject> CameraGrandMA;        // her catch camera; inactive outside a catch
  std::vector<engine::Ref<engine::GameObject>> patrol;  // this scene's patrol points
  engine::Prefab laughSound;
  engine::Vec3 CameraGrandMApos{0.0f};  // the catch camera's local position at start
  engine::Vec3 CameraGrandMArot{0.0f};  // ... and local Euler angles, degrees
  engine::Vec3 HumanMaPos{0.0f};        // her position at start: where a catch puts her back
  // Where she walks next. Not reset when a level starts; zero when the program starts.
  static inline engine::Vec3 PositionGo{0.0f, 0.0f, 0.0f};
  // Her position at the end of the previous frame (stuck test).
  static inline engine::Vec3 PositionOld{0.0f, 0.0f, 0.0f};
  engine::SceneInfo sceneName;  // the scene at start: picks the first target and the patrol

  HumanMa();
  static void Bind(engine::TypeBuilder<HumanMa>& t);

  // Walks to PositionGo; within 2.0 of it she has arrived and starts searching.
  void GoDefault() override;
  // Draws the next patrol point of this scene into PositionGo (other scenes keep it).
  void GeneratePosition();

  void Start() override;

 protected:
  void StepWalk() override;
  void SearchEnded() override;
  void StuckTooLong() override { GeneratePosition(); }
  float StunSeconds() const override { return stunSeconds; }
  void Laugh() override;

 private:
  // Where she heads first in this scene: one of its patrol points.
  engine::GameObject* FirstPatrolPoint() const;
};

}  // namespace game
