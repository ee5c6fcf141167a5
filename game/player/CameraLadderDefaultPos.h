#pragma once
// The climb up the ladder: a camera rig that rises along the ladder for a few seconds, drifting
// sideways ever faster, then puts the player at "tp_ladder" upstairs and removes itself.
// The ladder creates it (resource "CameraLaddern"); its camera draws over the player's view.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class CameraLadderDefaultPos : public engine::Behaviour {
 public:
  static constexpr float kTopHeight = 6.0f;    // the rig rises while below this y
  static constexpr float kRiseSpeed = 0.9f;    // metres per second
  static constexpr float kDriftGrowth = 0.003f;  // added to the per-frame drift each second

  engine::Ref<engine::GameObject> Player;     // "FPSController"
  engine::Ref<engine::GameObject> TP_ladder;  // "tp_ladder", where the player arrives
  float Ypos = 0.0f;      // height of the rig; its own y at start
  float Xpos = 0.0f;      // sideways drift per frame, growing
  float TimeLeft = 4.0f;  // seconds of climb left

  static void Bind(engine::TypeBuilder<CameraLadderDefaultPos>& t);

  void Start() override;
  void Update() override;

 private:
  // Puts the player at TP_ladder (the character controller off for the move) and removes the rig.
  void Deliver();
};

}  // namespace game
