#pragma once
// Grandpa. He keeps his post by the camera monitors ("PosGrandPA", found at start and then
// removed) and idles there until something sends him away: he sees the player, or an alarm of
// the level (a surveillance camera zone) asks him, through `State2`, to go where the player is.
// He walks there, searches for a few seconds and walks back to his post. He sees in a wider
// cone than grandma, a stun-gun hit lays him down longer, and a catch puts him back at his post.
//
// His target and flags are class-wide: `CameraPosition` is true while he stands at his post
// (the alarms act only then); `State2` is an alarm request he answers and clears in his next
// step, whatever he is doing.
//
// The object needs what grandma's does (agent, footsteps, a trigger for the projectile, the
// figure), and the level "FPSController", "CameraGrandPA" (with a Rigidbody), "PosGrandPA",
// "SpawnPoint" and "IcoSkullText".
#include "game/adversaries/Adversary.h"

namespace game {

class HumanPa : public Adversary {
 public:
  static constexpr float kStunSeconds = 200.0f;
  float stunSeconds = kStunSeconds;  // tuning, bound; the default is the value above
  static constexpr float kAtPost = 1.0f;  // this close to his post he stands guard, m
  static constexpr int kLaughDraws = 4;   // of four draws one is his laugh, one grandma's
  static constexpr const char* kPost = "PosGrandPA";

  // Found before Start.
  engine::Ref<engine::GameObject> CameraGrandPA;  // his catch camera; inactive outside a catch
  engine::Ref<engine::GameObject> post;           // "PosGrandPA", removed once read
  engine::Prefab laughSound;                      // his own laugh
  engine::Prefab grannyLaughSound;                // ... or grandma's
  engine::Vec3 CameraGrandPApos{0.0f};  // the catch camera's local position at start
  engine::Vec3 CameraGrandPArot{0.0f};  // ... and local Euler angles, degrees
  engine::Vec3 HumanPAPos{0.0f};        // where a catch puts him back: his post
  // Where he walks next; his position at the end of the previous frame.
  static inline engine::Vec3 PositionGo{0.0f, 0.0f, 0.0f};
  static inline engine::Vec3 PositionOld{0.0f, 0.0f, 0.0f};
  // He stands at his post (within 1.0 of it). True when the program starts; a level start
  // leaves it as it was.
  static inline bool CameraPosition = true;
  engine::Vec3 DefaultPosition{0.0f};  // his post
  // An alarm request: 1 asks him to go where the player is now; he sets it back to 0.
  static inline int State2 = 0;

  HumanPa();
  static void Bind(engine::TypeBuilder<HumanPa>& t);

  // Walks to PositionGo; arrived there, he stays at his post if he is at it, else searches.
  void GoDefault() override;

  void Start() override;

 protected:
  void StepWalk() override;
  void SearchEnded() override;
  void StuckTooLong() override { PositionGo = DefaultPosition; }
  void Listen() override;
  float StunSeconds() const override { return stunSeconds; }
  void Laugh() override;
};

}  // namespace game
